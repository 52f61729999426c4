// Host files read whole within a bound and replaced whole, for every writer
// of the program: what is not a regular file is refused without waiting on
// it, a file over the bound without reading it, and a replacement never
// writes through a link nor leaves a file half written.
#include "pc/host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "host/null_host.h"
#include "replay/replay.h"
#include "run/replay_run.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3 {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// The reason readHostFile gives, or "" when it reads the file.
std::string readRefusal(const fs::path& path, std::size_t maxBytes) {
    try {
        readHostFile(path, maxBytes);
        return {};
    } catch (const HostFileError& e) {
        return e.what();
    }
}

TEST(HostFiles, OnlyARegularFileWithinTheBoundIsRead) {
    const TemporaryDir dir("vt3-host-file");
    writeFile(dir.path / "small", "12345");
    fs::create_directory(dir.path / "folder");
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0644), 0);
    // A huge file that takes no room: refused from its size, never read.
    {
        std::ofstream(dir.path / "sparse").put('x');
        fs::resize_file(dir.path / "sparse", std::uintmax_t{1} << 40);
    }
    fs::create_symlink(dir.path / "small", dir.path / "link");
    EXPECT_EQ(readHostFile(dir.path / "small", 5), "12345");
    EXPECT_EQ(readHostFile(dir.path / "link", 5), "12345");
    struct Case {
        const char* name;
        fs::path path;
        std::string reason;
    };
    const Case cases[] = {
        {"over the bound", dir.path / "small", "larger than 4 bytes"},
        {"a directory", dir.path / "folder", std::strerror(EISDIR)},
        {"a FIFO, which would block", dir.path / "fifo", "not a regular file"},
        {"a device that never ends", "/dev/zero", "not a regular file"},
        {"a sparse file of a terabyte", dir.path / "sparse", "larger than 4 bytes"},
        {"nothing", dir.path / "none", std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readRefusal(c.path, 4), c.reason);
    }
}

TEST(HostFiles, AReplacementNeverGoesThroughALinkNorIntoWhatIsNoFile) {
    const TemporaryDir dir("vt3-host-file");
    const fs::path victim = dir.path / "victim";
    writeFile(victim, "precious");
    // A link at the target is replaced itself.
    fs::create_symlink(victim, dir.path / "target");
    replaceHostFile(dir.path / "target", "new");
    EXPECT_FALSE(fs::is_symlink(dir.path / "target"));
    EXPECT_EQ(readFile(dir.path / "target"), "new");
    EXPECT_EQ(readFile(victim), "precious");
    // What is not a file is left as it is.
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir.path / "folder");
    for (const char* name : {"fifo", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(replaceableHostFile(dir.path / name));
        EXPECT_THROW(replaceHostFile(dir.path / name, "new"), HostFileError);
    }
    EXPECT_TRUE(fs::is_fifo(dir.path / "fifo"));
    EXPECT_TRUE(fs::is_directory(dir.path / "folder"));
    EXPECT_TRUE(replaceableHostFile(dir.path / "nothing-yet"));
}

// The seam fails every writer's steps alike: the drive's (drive_test.cpp)
// and the replay's.
TEST(HostFiles, AReplayThatCannotBeWrittenLeavesTheOldOneWhole) {
    const TemporaryDir dir("vt3-host-file");
    const fs::path file = dir.path / "run.vt3replay";
    Replay replay;
    replay.program = "vt3 test";
    replay.host = "headless";
    writeReplay(file, replay);
    const std::string old = readFile(file);
    replay.host = "window";
    for (const HostFileStep step :
         {HostFileStep::Create, HostFileStep::Write, HostFileStep::Sync, HostFileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        const HostFileFault fault(step, ENOSPC);
        try {
            writeReplay(file, replay);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot write the replay " + file.string() + ": " + std::strerror(ENOSPC));
        }
        EXPECT_EQ(readFile(file), old);
        for (const auto& entry : fs::directory_iterator(dir.path))
            EXPECT_EQ(entry.path(), file) << "left behind";
    }
    writeReplay(file, replay);
    EXPECT_NE(readFile(file), old);
}

// A replay that cannot be written when the run is over (a disk just full)
// loses the player's recording: the run says so, and fails.
TEST(HostFiles, AReplayLostAtTheEndFailsTheRun) {
    const TemporaryDir dir("vt3-host-file");
    fs::create_directory(dir.path / "home");
    const fs::path file = dir.path / "run.vt3replay";
    const RunSetup setup{VT3_SOURCE_DATA_DIR, std::nullopt, dir.path / "home"};
    {
        NullHost host;
        EXPECT_EQ(recordRun(host, "headless", setup, file).status, 0);
        EXPECT_TRUE(fs::is_regular_file(file));
    }
    fs::remove(file);
    const HostFileFault fault(HostFileStep::Write, ENOSPC);
    NullHost host;
    EXPECT_EQ(recordRun(host, "headless", setup, file).status, 1);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace vt3
