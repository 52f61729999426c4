// Folders of this machine as drive C: sees them: the regular files a folder
// holds, a folder made with the folders above it, whether two paths are one
// folder, and a file's size and time. Plain POSIX calls, on the desktop and
// in the page alike.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

namespace vt3 {

// The regular files of `dir`, each as `dir / name`, in the host's order. A
// link counts as what it leads to (a link to a file is a file; one to a
// folder, or leading nowhere, is left out), and so do folders, FIFOs and
// devices; "." and ".." are never files. A folder that cannot be read holds
// none; one whose reading fails partway holds those read until then.
std::vector<std::filesystem::path> regularFilesIn(const std::filesystem::path& dir);

// Makes the folder `dir` and any missing folders above it (mode 0777 less
// the umask). Nothing is made when `dir` is there already (a folder or not)
// or when a folder on the way cannot be told or made; no error is given.
void makeFolders(const std::filesystem::path& dir);

// Whether `a` and `b` are the same file or folder (the same device and inode,
// links followed); false when either is not there.
bool sameHostFile(const std::filesystem::path& a, const std::filesystem::path& b);

// What the host says of a path, links followed.
struct HostFileInfo {
    bool regular = false;      // a regular file
    std::uintmax_t size = 0;   // in bytes
    std::time_t modified = 0;  // its last change, in whole seconds
};

// nullopt when there is nothing at `path` or the host will not say.
std::optional<HostFileInfo> hostFileInfo(const std::filesystem::path& path);

}  // namespace vt3
