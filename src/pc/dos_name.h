// DOS names and paths on drive C:: a name folded to 8.3 as DOS folds it,
// and a DOS path resolved to the directory it stands in (the root or C:\VT3)
// and its last component. Nothing here touches the host's disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vt3 {

struct DosName {
    std::string name;  // at most 8 code page 437 bytes, a-z upper-cased
    std::string ext;   // at most 3
    std::string full() const { return ext.empty() ? name : name + "." + ext; }
    // The 11 characters of a directory entry: name and extension blank-padded.
    std::string padded() const {
        return name + std::string(8 - name.size(), ' ') + ext + std::string(3 - ext.size(), ' ');
    }
};

// Whether a byte may not stand in a name (wildcards: in a "dir" pattern).
bool refusedInName(unsigned char c, bool wildcards);

// Folds one path component to its 8.3 name. A DOS path's name is cut to 8
// and 3 characters as DOS does (`cut`); a host name must already fit.
std::optional<DosName> foldName(const std::string& raw, bool cut, bool wildcards = false);

// Host names are UTF-8, DOS names code page 437 bytes. nullopt when a host
// name is not UTF-8 or holds a character the code page lacks.
std::optional<std::string> hostNameToCp437(const std::string& text);

// The host name a DOS name gets when the game makes the file: "speed.dat".
std::string hostName(const DosName& name);

// Fails an operation of the drive with the PC's message (RuntimeError).
[[noreturn]] void driveFailure(const char* message, const std::filesystem::path& hostPath = {},
                               const std::string& reason = {});

// The two directories of drive C:.
enum class DosDir { Root, Vt3 };

struct DosPath {
    DosDir where = DosDir::Vt3;
    std::string leaf;  // the last component as given; empty for a directory
};

// Resolves the directory part of a DOS path. "." and ".." as the last
// component leave an empty leaf: the path names a directory. Fails with the
// PC's messages ("Path not found", "Bad file name").
DosPath resolvePath(const std::string& dosPath);

// A DOS path that names a file: where it stands and its 8.3 name.
struct NamedFile {
    DosDir where = DosDir::Vt3;
    DosName name;
};

// A path that names a directory fails with `directoryError`.
NamedFile resolveName(const std::string& dosPath, const char* directoryError);

// A file that the game reads: its 8.3 name in C:\VT3.
DosName resolveFile(const std::string& dosPath);

}  // namespace vt3
