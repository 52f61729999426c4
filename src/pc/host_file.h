// Files of this machine that the program reads or writes whole: the drive's
// files (speed.dat, the levels and pictures), replays, the level tool's
// levels. Read only from a regular file and only up to a set size; replaced
// so that a file is always either its old version or the new one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vt3 {

// A host file that could not be read or replaced. what() is the reason as a
// user reads it ("Permission denied", "not a regular file"); `error` is the
// errno value behind it, 0 when the program refused the file itself.
struct HostFileError : std::runtime_error {
    HostFileError(const std::string& reason, int errorNumber)
        : std::runtime_error(reason), error(errorNumber) {}
    int error;
};

// Reads the regular file at `path` whole. Anything else (a directory, a
// FIFO, a device) is refused without waiting on it, and so is a file of more
// than `maxBytes` bytes, without reading it. Links are followed.
std::string readHostFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to `target` so that the target is always either its old
// version or the new one: a new file beside it under a name no one can
// guess, made here and now (never an existing file or a link someone
// planted), flushed to the disk, then renamed over the target, and the
// directory flushed too. A link at the target is replaced itself, never
// followed. A target that is there and is neither a regular file nor a link
// (a directory, a FIFO, a device) is refused. A step that fails leaves the
// target as it was and nothing beside it. The directory must exist.
void replaceHostFile(const std::filesystem::path& target, std::string_view bytes);

// Whether replaceHostFile may replace what is at `target` (nothing there, a
// regular file or a link); the reason when it may not.
bool replaceableHostFile(const std::filesystem::path& target, std::string* reason = nullptr);

// A seam for tests: while one stands, the step of every replaceHostFile
// fails as the host would fail it, with the errno value given.
enum class HostFileStep { Create, Write, Sync, Rename };
class HostFileFault {
public:
    HostFileFault(HostFileStep step, int error);
    ~HostFileFault();
    HostFileFault(const HostFileFault&) = delete;
    HostFileFault& operator=(const HostFileFault&) = delete;

private:
    HostFileStep step_;
    int before_;
};

}  // namespace vt3
