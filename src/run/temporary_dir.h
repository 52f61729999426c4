// A fresh, empty directory under the system's temporary folder, removed with
// everything in it when it goes.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vt3 {

struct TemporaryDir {
    std::filesystem::path path;

    // Throws std::runtime_error naming the folder it could not make it in.
    explicit TemporaryDir(const std::string& prefix) {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) {
            const char* tmpdir = std::getenv("TMPDIR");
            throw std::runtime_error("cannot make a temporary directory: " +
                                     (tmpdir && *tmpdir
                                          ? "no directory " + std::string(tmpdir) + " (TMPDIR)"
                                          : error.message()));
        }
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary directory in " + base.string() +
                                     ": " + std::strerror(errno));
        }
        path = pattern;
    }
    ~TemporaryDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;
};

}  // namespace vt3
