// Folders of this machine, with opendir, stat and mkdir.
#include "pc/host_dir.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vt3 {

namespace fs = std::filesystem;

std::vector<fs::path> regularFilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    DIR* stream = ::opendir(dir.c_str());
    if (!stream) return files;
    while (const dirent* entry = ::readdir(stream)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        fs::path path = dir / name;
        bool regular = entry->d_type == DT_REG;
        // A link is what it leads to; a folder whose entries carry no type
        // is asked entry by entry.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat about {};
            regular = ::stat(path.c_str(), &about) == 0 && S_ISREG(about.st_mode);
        }
        if (regular) files.push_back(std::move(path));
    }
    ::closedir(stream);
    return files;
}

namespace {

// 0 when `dir` is a folder now, having been made here or before; else the
// errno value that stopped it.
int madeFolders(const fs::path& dir) {
    struct stat about {};
    if (::stat(dir.c_str(), &about) == 0) return S_ISDIR(about.st_mode) ? 0 : EEXIST;
    if (errno != ENOENT && errno != ENOTDIR) return errno;
    const fs::path parent = dir.parent_path();
    if (!parent.empty()) {
        if (::stat(parent.c_str(), &about) == 0) {
            if (!S_ISDIR(about.st_mode)) return ENOTDIR;
        } else {
            if (errno != ENOENT && errno != ENOTDIR) return errno;
            if (parent == dir) return EINVAL;
            if (const int error = madeFolders(parent)) return error;
        }
    }
    if (::mkdir(dir.c_str(), 0777) == 0) return 0;
    const int error = errno;
    if (error == EEXIST && ::stat(dir.c_str(), &about) == 0 && S_ISDIR(about.st_mode)) return 0;
    return error;
}

}  // namespace

void makeFolders(const fs::path& dir) { madeFolders(dir); }

bool sameHostFile(const fs::path& a, const fs::path& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<HostFileInfo> hostFileInfo(const fs::path& path) {
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) return std::nullopt;
    HostFileInfo info;
    info.regular = S_ISREG(about.st_mode);
    info.size = static_cast<std::uintmax_t>(about.st_size);
    // Whole seconds toward zero, as a calendar time counts them.
    info.modified = about.st_mtim.tv_sec;
    if (info.modified < 0 && about.st_mtim.tv_nsec > 0) ++info.modified;
    return info;
}

}  // namespace vt3
