// Where the programs find the game's data when no directory is given: the
// data installed beside the program, or this source tree's data/ when run
// from a build tree. Needs VT3_RELATIVE_DATA_DIR and VT3_SOURCE_DATA_DIR.
#pragma once

#include <filesystem>

namespace vt3 {

inline std::filesystem::path defaultDataDir() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = exe.parent_path() / VT3_RELATIVE_DATA_DIR;
        if (fs::exists(installed / "screen.gfx", error)) return installed.lexically_normal();
    }
    return VT3_SOURCE_DATA_DIR;
}

}  // namespace vt3
