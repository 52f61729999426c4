// A small tree of host folders around drive C:'s two directories, for the
// harnesses of DOS paths and the "dir" command: whatever the game asks the
// drive, nothing may change outside the user directory, and the user
// directory may only gain plain files.
#pragma once

#include <cstdlib>
#include <map>
#include <string>

#include "pc/drive.h"
#include "support.h"

namespace vt3::fuzz {

class DriveTree {
public:
    DriveTree() {
        root_ = freshDir("tree");
        fs::create_directories(root_ / "game");
        fs::create_directories(root_ / "sibling" / "vt3");
        writeFile(root_ / "outside.dat", "outside\r\n");
        writeFile(root_ / "sibling" / "x.dat", "sibling\r\n");
        writeFile(root_ / "sibling" / "vt3" / "speed.dat", " 1 \r\n");
        writeFile(root_ / "game" / "ball.gfx", "ball\r\n");
        writeFile(root_ / "game" / "speed.dat", " 300 \r\n");
        writeFile(root_ / "game" / "Mixed.Dat", "mixed\r\n");
        fs::create_directories(root_ / "game" / "sub");
        writeFile(root_ / "game" / "sub" / "inner.dat", "inner\r\n");
        before_ = snapshot();
    }

    fs::path game() const { return root_ / "game"; }
    fs::path user() const { return root_ / "user"; }

    // A fresh user directory with one file of its own.
    void resetUser() {
        std::error_code ignored;
        fs::remove_all(user(), ignored);
        fs::create_directories(user());
        writeFile(user() / "speed.dat", " 500 \r\n");
    }

    // Aborts when anything outside the user directory changed or the user
    // directory holds anything but plain files.
    void check() const {
        if (snapshot() != before_) std::abort();
        for (const auto& entry : fs::directory_iterator(user())) {
            if (!entry.is_regular_file() || entry.is_symlink()) std::abort();
        }
    }

private:
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (auto it = fs::recursive_directory_iterator(root_);
             it != fs::recursive_directory_iterator(); ++it) {
            const fs::path relative = it->path().lexically_relative(root_);
            if (*relative.begin() == "user") {
                it.disable_recursion_pending();
                continue;
            }
            files[relative.string()] = it->is_symlink()     ? "link"
                                       : it->is_directory() ? "dir"
                                                            : readFile(it->path());
        }
        return files;
    }

    fs::path root_;
    std::map<std::string, std::string> before_;
};

}  // namespace vt3::fuzz
