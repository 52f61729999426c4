// Reading a host file whole within a bound, and replacing one atomically.
#include "pc/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

namespace vt3 {

namespace fs = std::filesystem;

namespace {

std::array<int, 4> faults{};

int faultAt(HostFileStep step) { return faults[static_cast<std::size_t>(step)]; }

[[noreturn]] void failWith(int error) {
    throw HostFileError(std::generic_category().message(error), error);
}

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Closes it now; the errno value when that fails, else 0.
    int close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }
};

// A name no one can guess for a file beside `target`: its leading dot keeps
// it out of drive C: and out of a listing.
fs::path temporaryBeside(const fs::path& target) {
    static std::random_device device;
    static std::mt19937_64 random(
        (std::uint64_t{device()} << 32) ^ device() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
    std::string name = ".";
    name += target.filename().string();
    name += suffix;
    name += ".writing";
    return target.parent_path() / name;
}

}  // namespace

std::string readHostFile(const fs::path& path, std::size_t maxBytes) {
    // Not blocking: a FIFO opens at once, and is then refused.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) failWith(errno);
    struct stat about {};
    if (::fstat(file.fd, &about) != 0) failWith(errno);
    if (S_ISDIR(about.st_mode)) failWith(EISDIR);
    if (!S_ISREG(about.st_mode)) throw HostFileError("not a regular file", 0);
    const auto tooLarge = [&] {
        throw HostFileError("larger than " + std::to_string(maxBytes) + " bytes", 0);
    };
    if (static_cast<std::uintmax_t>(about.st_size) > maxBytes) tooLarge();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(about.st_size));
    // In pieces up to the limit: a file that grows meanwhile costs no more.
    char piece[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failWith(errno);
        if (n == 0) break;
        bytes.append(piece, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) tooLarge();
    }
    return bytes;
}

namespace {

// Why what is at `target` may not be replaced; nullopt when it may be.
std::optional<HostFileError> notReplaceable(const fs::path& target) {
    struct stat about {};
    if (::lstat(target.c_str(), &about) != 0) return std::nullopt;  // nothing there
    if (S_ISREG(about.st_mode) || S_ISLNK(about.st_mode)) return std::nullopt;
    if (S_ISDIR(about.st_mode))
        return HostFileError(std::generic_category().message(EISDIR), EISDIR);
    return HostFileError("not a regular file", 0);
}

}  // namespace

bool replaceableHostFile(const fs::path& target, std::string* reason) {
    const std::optional<HostFileError> refused = notReplaceable(target);
    if (refused && reason) *reason = refused->what();
    return !refused;
}

void replaceHostFile(const fs::path& target, std::string_view bytes) {
    if (const std::optional<HostFileError> refused = notReplaceable(target)) throw *refused;
    fs::path temp;
    Descriptor file;
    int error = faultAt(HostFileStep::Create);
    for (int attempt = 0; !error && file.fd < 0 && attempt < 16; ++attempt) {
        temp = temporaryBeside(target);
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file.fd < 0 && errno != EEXIST) error = errno;
    }
    if (file.fd < 0) failWith(error ? error : EEXIST);
    for (std::size_t done = 0; !error && done < bytes.size();) {
        if ((error = faultAt(HostFileStep::Write))) break;
        const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = errno;
        else
            done += static_cast<std::size_t>(n);
    }
    if (!error) error = faultAt(HostFileStep::Sync);
    if (!error && ::fsync(file.fd) != 0) error = errno;
    if (const int closeError = file.close(); !error) error = closeError;
    if (!error) error = faultAt(HostFileStep::Rename);
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        failWith(error);
    }
    // The rename itself reaches the disk with the directory.
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    Descriptor directory{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd >= 0) ::fsync(directory.fd);
}

HostFileFault::HostFileFault(HostFileStep step, int error) : step_(step), before_(faultAt(step)) {
    faults[static_cast<std::size_t>(step)] = error;
}

HostFileFault::~HostFileFault() { faults[static_cast<std::size_t>(step_)] = before_; }

}  // namespace vt3
