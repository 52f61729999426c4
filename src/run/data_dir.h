// Where the programs find the game's data when no directory is given: this
// source tree's data/ when run from their build tree (VT3_BUILD_TREE and
// VT3_SOURCE_DATA_DIR, which a package's programs lack), else only the data
// installed beside the program (VT3_RELATIVE_DATA_DIR from its directory),
// there or not.
#pragma once

#include <filesystem>

namespace vt3 {

inline std::filesystem::path defaultDataDir() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
#ifdef VT3_BUILD_TREE
    std::error_code other;
    if (!error && fs::equivalent(exe.parent_path(), VT3_BUILD_TREE, other))
        return VT3_SOURCE_DATA_DIR;
#endif
    if (error) return VT3_RELATIVE_DATA_DIR;
    return (exe.parent_path() / VT3_RELATIVE_DATA_DIR).lexically_normal();
}

}  // namespace vt3
