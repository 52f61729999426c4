// Replays made by the headless runner: a run recorded with --record plays
// back to the same end, a damaged file is refused with its line, a replay
// made on other data is refused with the file's name, and a run that parts
// from its recording says where.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "replay_fixture.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace fs = std::filesystem;

namespace vt3::test {
namespace {

// A level played with the trap and the game over of play.script, on the
// levels of fixtures/play in the home directory, then the title's quit.
const char* const playScript =
    "idle\nkey s\nidle\nkey right\nidle\nkey down\nrun 0.5\nidle\nkey esc\nrun 1\nidle\n"
    "key q\nrun 1\n";

class Replays : public ReplayFiles {
protected:
    Replays() : ReplayFiles("vt3-replay-test") {}
    // Records `script` played on a home holding fixtures/play; the replay's text.
    // `speed`: the home's speed.dat, if any.
    std::string record(const std::string& script, const std::string& options = {}, int status = 0,
                       const std::string& speed = {}) {
        TemporaryDir home("vt3-home");
        fs::copy(fs::path(VT3_TESTS_DIR) / "fixtures/play", home.path);
        if (!speed.empty()) writeFile(home.path / "speed.dat", speed);
        return recordRun(script, options, status, home.path);
    }
};

TEST_F(Replays, ARecordedRunVerifiesAndSaysWhereItEnded) {
    const std::string text = record(playScript);
    ASSERT_EQ(text.rfind("vt3-replay 1\n", 0), 0u) << text;
    // The levels came from the home directory, so they travel in the file.
    EXPECT_NE(text.find("\nhome 1.lev \""), std::string::npos) << text;
    EXPECT_NE(text.find("\ndata ball.gfx "), std::string::npos) << text;
    EXPECT_NE(text.find("\nended quit\n"), std::string::npos) << text;
    const Vt3Run run = verify(text);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ended quit\nstate level=1 lives="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("replay verified\n"), std::string::npos) << run.out;
}

TEST_F(Replays, EveryWayARunEndsIsPlayedBackToThatEnd) {
    // Data without a sprite the start-up loader reads.
    TemporaryDir broken("vt3-data");
    fs::copy(VT3_SOURCE_DATA_DIR, broken.path);
    fs::remove(broken.path / "goalu.gfx");
    const std::string brokenData = "--data '" + broken.path.string() + "'";
    struct Case {
        const char* name;
        std::string script, options;
        int status;
        const char* ended;
        std::string speed = {};
    };
    const Case cases[] = {
        // The script runs out during play: the host ended the run.
        {"cut off", "idle\nkey s\nidle\nkey right\nrun 0.3\n", "", 0, "ended closed\n"},
        {"run-time error", "idle\n", brokenData, 1, "ended error File not found\n"},
        {"quit", playScript, "", 0, "ended quit\n"},
        // The host's own failures end the replay where they ended the run.
        {"a script line that cannot be run", "idle\nkey s\nidle\nbogus\n", "", 2,
         "ended failed script line 4: unknown command \"bogus\"\n"},
        {"a script line with control characters", "idle\nkey s\nidle\nbo\x01gus\x7f\n", "", 2,
         "ended failed script line 4: unknown command \"bo gus \"\n"},
        {"an idle that never comes", "idle\nkey s\nidle\nkey right\nidle\n", "", 3,
         "ended failed the game did not come to rest", " 1E+30 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = record(c.script, c.options, c.status, c.speed);
        EXPECT_NE(text.find(c.ended), std::string::npos) << text;
        const Vt3Run run = verify(text, c.options);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(c.ended), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("replay verified\n"), std::string::npos) << run.out;
    }
}

// Links planted where the replay is written, under the name a writer
// might use beside it or at the file itself: the replay replaces the file
// and never writes into what a link names.
TEST_F(Replays, ARecordingNeverWritesThroughAPlantedLink) {
    const fs::path victim = dir_.path / "victim";
    writeFile(victim, "precious");
    fs::create_symlink(victim, dir_.path / ".recorded.vt3replay.writing");
    const std::string first = record(playScript);
    EXPECT_EQ(first.rfind("vt3-replay 1\n", 0), 0u) << first;
    fs::remove(dir_.path / "recorded.vt3replay");
    fs::create_symlink(victim, dir_.path / "recorded.vt3replay");
    const std::string second = record(playScript);
    EXPECT_EQ(second.rfind("vt3-replay 1\n", 0), 0u) << second;
    EXPECT_FALSE(fs::is_symlink(dir_.path / "recorded.vt3replay"));
    EXPECT_EQ(readFile(victim), "precious");
}

// `good` with more file lines before its keys, `count` in all.
std::string manyFiles(const std::string& good, int count) {
    std::istringstream lines(good);
    int files = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("data ", 0) == 0 || line.rfind("home ", 0) == 0 ||
            line.rfind("missing ", 0) == 0)
            ++files;
    std::string extra;
    for (int i = files; i < count; ++i) extra += "missing x" + std::to_string(i) + ".dat\n";
    const std::size_t keys = good.find("\nkey ") + 1;
    return good.substr(0, keys) + extra + good.substr(keys);
}

// Where a replay cannot be written is found out before the game starts
// (status 2), and nothing that is no file is ever replaced by one.
TEST_F(Replays, ARecordingThatCouldNotBeWrittenIsRefusedAtTheStart) {
    ASSERT_EQ(::mkfifo((dir_.path / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir_.path / "folder");
    const struct {
        const char* name;
        std::string target;
        std::string message;
    } cases[] = {
        {"a FIFO", (dir_.path / "fifo").string(), "not a regular file"},
        {"a directory", (dir_.path / "folder").string(), std::strerror(EISDIR)},
        {"a directory by its slash", dir_.path.string() + "/", "it names a directory"},
        {"no name at all", "", "no file name"},
        {"a folder that is not there", (dir_.path / "none/r.vt3replay").string(),
         "no directory " + (dir_.path / "none").string()},
        {"a name longer than a folder holds", (dir_.path / std::string(240, 'r')).string(),
         "its name is too long"},
        {"a path longer than the system takes",
         dir_.path.string() + std::string(2100, '/') + "." + std::string(2100, '/') + "r",
         "its path is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vt3Run run = runVt3("--record '" + c.target + "'", playScript);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("cannot write the replay " + c.target + ": " + c.message),
                  std::string::npos)
            << run.out;
    }
    EXPECT_TRUE(fs::is_fifo(dir_.path / "fifo"));
    EXPECT_TRUE(fs::is_empty(dir_.path / "folder"));
    // A device node, where the system lets a test make one (as root): one
    // like the system's /dev/null, in the test's own folder.
    if (::mknod((dir_.path / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        const std::string target = (dir_.path / "null").string();
        const Vt3Run run = runVt3("--record '" + target + "'", playScript);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("cannot write the replay " + target + ": not a regular file"),
                  std::string::npos)
            << run.out;
        EXPECT_TRUE(fs::is_character_file(dir_.path / "null"));
    }
}

// The first line of `text` that starts with `prefix`, and the position it starts at.
std::size_t lineStarting(const std::string& text, const std::string& prefix) {
    const std::size_t at = text.find("\n" + prefix);
    return at == std::string::npos ? at : at + 1;
}

std::string replaceLine(std::string text, const std::string& prefix, const std::string& line) {
    const std::size_t at = lineStarting(text, prefix);
    if (at == std::string::npos) return text;
    return text.replace(at, text.find('\n', at) - at, line);
}

// The number of the line that starts at `at`.
int lineNumber(const std::string& text, std::size_t at) {
    return 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// A verified replay says what it proved, and no more: the levels and
// pictures the keys were played on, the start, and that the host and the
// program are only named. What it played on, the file cannot hide: a file
// line left out, and the replay differs.
TEST_F(Replays, AVerifiedReplaySaysWhatItProved) {
    const std::string good = record(playScript);
    const std::string whole = readFile(fs::path(VT3_TESTS_DIR) / "replays/whole-game.vt3replay");
    const std::string dataLine =
        good.substr(lineStarting(good, "data "),
                    good.find('\n', lineStarting(good, "data ")) - lineStarting(good, "data ") + 1);
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"levels from its own home files",
         good,
         0,
         {"replay verified\n", "proved: played on levels and pictures of the data in ",
          "proved: played on levels and pictures of the replay's own: 1.lev",
          "proved: started at 12:00:00 (clock 51545462400)\n",
          "not proved: host headless and program vt3 "}},
        {"the shipped levels",
         whole,
         0,
         {"replay verified\n", "proved: played on levels and pictures of the data in ",
          "not proved: host window and program vt3 "}},
        {"another host named",
         replaceLine(good, "host ", "host window"),
         0,
         {"replay verified\n", "not proved: host window and program vt3 "}},
        {"a data line left out",
         good.substr(0, good.find(dataLine)) + good.substr(good.find(dataLine) + dataLine.size()),
         1,
         {"replay differs: line "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vt3Run run = verify(c.text);
        EXPECT_EQ(run.status, c.status) << run.out;
        for (const std::string& said : c.said)
            EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
}

TEST_F(Replays, ADamagedReplayIsRefusedWithItsLine) {
    const std::string good = record(playScript);
    const std::size_t firstKey = lineStarting(good, "key ");
    const std::size_t end = lineStarting(good, "end ");
    ASSERT_NE(firstKey, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string keyLine = "line " + std::to_string(lineNumber(good, firstKey)) + ": ";
    const std::string dataLine =
        "line " + std::to_string(lineNumber(good, lineStarting(good, "data "))) + ": ";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"empty", "", "line 1: the file is empty"},
        {"not a replay", "hello\n", "line 1: this is not a replay"},
        {"a later version", replaceLine("\n" + good, "vt3-replay 1", "vt3-replay 2").substr(1),
         "line 1: the replay is of version 2 of the format; this vt3 reads version 1"},
        {"cut short in a key line", good.substr(0, good.find(' ', firstKey + 4)),
         keyLine + "it ends before its step (the file stops in this line: is it cut short?)"},
        {"cut short after a key line", good.substr(0, good.find('\n', firstKey) + 1),
         "the replay stops without its end (is it cut short?)"},
        {"cut short in the end", good.substr(0, good.find(' ', end + 4)),
         "line " + std::to_string(lineNumber(good, end)) +
             ": it ends before its step (the file stops in this line: is it cut short?)"},
        {"a key that is none", replaceLine(good, "key ", "key 10 1 20 bogus 00000000 00000000"),
         keyLine + "\"bogus\" is not a key"},
        {"a moment that is no number",
         replaceLine(good, "key ", "key 1x 1 20 up 00000000 00000000"),
         keyLine + "its operation \"1x\" is not a whole number"},
        {"a key line missing its checks", replaceLine(good, "key ", "key 10 1 20 up"),
         keyLine + "it ends before its screen check"},
        {"a key past the end",
         good.substr(0, end) + "key 99999999 1 99999999999 up 00000000 00000000\n" +
             good.substr(end),
         "line " + std::to_string(lineNumber(good, end)) +
             ": this key comes after the end of the run"},
        {"no program line", replaceLine(good, "program ", "# program"),
         ": the replay has no program line"},
        {"an unknown line", replaceLine(good, "host ", "hats off"),
         "line 4: \"hats\" is not a line of a replay"},
        {"an unknown end", replaceLine(good, "ended ", "ended somehow"),
         "line " + std::to_string(lineNumber(good, lineStarting(good, "ended "))) +
             ": \"somehow\" is not a way a run ends"},
        // A replay may come from anyone: it never names a file outside the
        // game's directory, nor one that directory cannot hold.
        {"a file in the folder above", replaceLine(good, "data ", "home ../outside.txt \"x\""),
         dataLine + "\"../outside.txt\" is not the name of a file of the game's directory"},
        {"a file anywhere", replaceLine(good, "data ", "home /tmp/outside.txt \"x\""),
         dataLine + "\"/tmp/outside.txt\" is not the name of a file of the game's directory"},
        {"a DOS path", replaceLine(good, "data ", "missing c:\\vt3\\speed.dat"),
         dataLine + "\"c:\\vt3\\speed.dat\" is not the name of a file of the game's directory"},
        {"a name too long", replaceLine(good, "data ", "missing speedy-speed.dat"),
         dataLine + "\"speedy-speed.dat\" is not the name of a file of the game's directory"},
        // Text that would not read back as itself once written.
        {"a host with carriage returns", replaceLine(good, "host ", "host window\r\r"),
         "line 4: its host holds a control character (byte 0x0d)"},
        {"a program with an escape", replaceLine(good, "program ", "program vt3\x1b[2J"),
         "line 3: its program holds a control character (byte 0x1b)"},
        {"a state with a tab", replaceLine(good, "state ", "state level=1\tlives=3"),
         "its state holds a control character (byte 0x09)"},
        {"a message with a bell", replaceLine(good, "ended ", "ended error Overflow\x07"),
         "its message holds a control character (byte 0x07)"},
        // Moments no day of the timer holds.
        {"a key at the last count there is",
         replaceLine(good, "key ", "key 10 1 9223372036854775807 up 00000000 00000000"),
         keyLine + "its count 9223372036854775807 is past a day of the timer"},
        {"an end past a day", replaceLine(good, "end ", "end 10 1 103091241001"),
         "line " + std::to_string(lineNumber(good, end)) +
             ": its count 103091241001 is past a day of the timer"},
        // More than the game ever reads.
        {"a hundred and one files", manyFiles(good, 101),
         "more files than a run reads (at most 100)"},
        {"a home file larger than any the game reads",
         replaceLine(good, "data ", "home big.dat \"" + std::string((1 << 20) + 1, 'x') + "\""),
         dataLine + "its contents are larger than any file the game reads (1048576 bytes)"},
        // A long word is quoted in short.
        {"a key name of a megabyte",
         replaceLine(good, "key ", "key 10 1 20 " + std::string(1 << 20, 'k') + " 0 0"),
         keyLine + "\"" + std::string(40, 'k') + "\"... (1048576 bytes) is not a key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vt3Run run = verify(c.text);
        EXPECT_EQ(run.status, 2) << run.out.substr(0, 2000);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out.substr(0, 2000);
        // Whatever the file holds, the message is short.
        EXPECT_LT(run.out.size(), 1000u) << run.out.substr(0, 2000);
    }
}

// A replay is read as the game's files are: only a regular file, and only
// one no larger than a recording could be; anything else is refused at once.
TEST_F(Replays, AReplayThatIsNoFileOrTooLargeIsRefused) {
    fs::create_directory(dir_.path / "folder");
    ASSERT_EQ(::mkfifo((dir_.path / "fifo").c_str(), 0644), 0);
    {
        std::ofstream(dir_.path / "huge.vt3replay").put('v');
        fs::resize_file(dir_.path / "huge.vt3replay", std::uintmax_t{4} << 30);
    }
    const struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {dir_.path / "folder", std::strerror(EISDIR)},
        {dir_.path / "fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir_.path / "huge.vt3replay", "larger than 4194304 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Vt3Run run =
            runCommandLine(vt3Command("--headless --replay '" + c.file.string() + "' --verify"));
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("cannot read the replay " + c.file.string() + ": " + c.reason),
                  std::string::npos)
            << run.out;
    }
}

TEST_F(Replays, AReplayOnOtherDataIsRefusedNamingTheFile) {
    const std::string text = record(playScript);
    TemporaryDir data("vt3-data");
    fs::copy(VT3_SOURCE_DATA_DIR, data.path);
    const std::string options = "--data '" + data.path.string() + "'";
    ASSERT_EQ(verify(text, options).status, 0);
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* message;
    };
    const Case cases[] = {
        {"a changed sprite",
         [&] { writeFile(data.path / "ball.gfx", readFile(data.path / "ball.gfx") + "\r\n"); },
         "the replay was made on other data: ball.gfx differs"},
        // Read within the bound of the game's own files, never whole.
        {"a sprite of a gigabyte, all holes",
         [&] { fs::resize_file(data.path / "ball.gfx", std::uintmax_t{1} << 30); },
         "ball.gfx: larger than 1048576 bytes"},
        {"a missing sprite", [&] { fs::remove(data.path / "ball.gfx"); },
         "the replay was made on other data: ball.gfx is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Vt3Run run = verify(text, options);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

TEST_F(Replays, ARunThatPartsFromItsRecordingSaysWhere) {
    const std::string good = record(playScript);
    const std::size_t firstKey = lineStarting(good, "key ");
    const std::string keyLine = good.substr(firstKey, good.find('\n', firstKey) - firstKey);
    // key OPERATION STEP COUNT KEY SCREEN TONES: the screen check is the sixth word.
    std::istringstream words(keyLine);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    ASSERT_EQ(w.size(), 7u) << keyLine;
    const auto keyWith = [&](const std::string& key, const std::string& screen) {
        return w[0] + " " + w[1] + " " + w[2] + " " + w[3] + " " + key + " " + screen + " " + w[6];
    };
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"another screen when a key came", replaceLine(good, "key ", keyWith(w[4], "00000000")),
         "line " + std::to_string(lineNumber(good, firstKey)) +
             ": the screen differs when this key comes"},
        // The title screen takes no x: the next key comes to it, not to play.
        {"another key", replaceLine(good, "key ", keyWith("x", w[5])),
         "line " + std::to_string(lineNumber(good, firstKey) + 1) +
             ": the screen differs when this key comes"},
        {"another end", replaceLine(good, "state ", "state level=7 lives=1"),
         "line " + std::to_string(lineNumber(good, lineStarting(good, "end "))) +
             ": at the end, the recording ended with level=7 lives=1, the replay with level=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vt3Run run = verify(c.text);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("replay differs: " + c.message), std::string::npos)
            << c.message << "\n"
            << run.out;
    }
}

// A key moved into an earlier operation comes to the title screen too soon:
// the password prompt then waits for keys the recording has in a later
// operation. The PC's time stands still in that wait, so the replay says so
// instead of waiting for ever.
TEST_F(Replays, AGameWaitingForAKeyTheRecordingLacksIsStopped) {
    const std::string good = record("idle\nkey p\nidle\ntype abc\nkey enter\nidle\n");
    const std::size_t p = good.find(" p ", lineStarting(good, "key "));
    ASSERT_NE(p, std::string::npos) << good;
    const std::size_t line = good.rfind("\nkey ", p) + 1;
    const std::size_t operationEnd = good.find(' ', line + 4);
    const long operation = std::stol(good.substr(line + 4, operationEnd - line - 4));
    std::string early = good;
    early.replace(line + 4, operationEnd - line - 4, std::to_string(operation - 1));
    const Vt3Run run = verify(early);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("ended diverged the game waits for a key at operation"),
              std::string::npos)
        << run.out;
}

// The work a replay can ask for is bounded by what it holds: an end put
// ever further ahead (the last operation there is, a day of the timer) does
// not keep the game giving up its waits for keys, nor its time passing,
// without end.
TEST_F(Replays, AReplayCannotKeepTheGameGoingWithoutEnd) {
    const std::string whole = readFile(fs::path(VT3_TESTS_DIR) / "replays/whole-game.vt3replay");
    // The whole game's first `keys` keys, and an end at `end`.
    const auto cut = [&](int keys, const std::string& end) {
        std::istringstream lines(whole);
        std::string text;
        int kept = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("key ", 0) == 0 && ++kept > keys) continue;
            text += (line.rfind("end ", 0) == 0 ? end : line) + "\n";
        }
        return text;
    };
    int keys = 0;
    for (std::size_t at = whole.find("\nkey "); at != std::string::npos;
         at = whole.find("\nkey ", at + 1))
        ++keys;
    const struct {
        const char* name;
        int keys;
        std::string end;
    } cases[] = {
        // Without its last key, the title's q, the title waits for ever.
        {"on the title, the end the last operation there is", keys - 1,
         "end 18446744073709551615 0 248454642"},
        {"in play, the end a day of the timer ahead", 60,
         "end 18446744073709551615 0 103000000000"},
        {"at the start, the end a day of the timer ahead", 0,
         "end 18446744073709551615 0 103000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_.path / "endless.vt3replay";
        writeFile(file, cut(c.keys, c.end));
        const Vt3Run run =
            runCommandLine(vt3Command("--headless --replay '" + file.string() + "' --verify"));
        EXPECT_EQ(run.status, 1) << run.out;
        // It gave up too many waits, or its time went past the end's.
        EXPECT_TRUE(run.out.find("ended diverged the game gave up waiting for a key 100000 "
                                 "times") != std::string::npos ||
                    run.out.find("ended diverged the game went on past the end of the "
                                 "recording") != std::string::npos)
            << run.out;
    }
}

// A termination signal while a replay plays ends it as it ends a script's
// run: the fresh home the replay played on goes with it.
TEST(ReplaySignals, AReplayStoppedByASignalLeavesNoHomeBehind) {
    const fs::path replay = fs::path(VT3_TESTS_DIR) / "replays/whole-game.vt3replay";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const TemporaryDir temporary("vt3-signal");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TMPDIR", temporary.path.c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string vt3 = std::string(VT3_BINARY_DIR) + "/vt3";
            ::execl(vt3.c_str(), vt3.c_str(), "--headless", "--replay", replay.c_str(), "--verify",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The replay's home is made once its file is read and checked: the
        // run is under way.
        int status = 0;
        bool ended = false;
        while (fs::is_empty(temporary.path) && !ended) ended = ::waitpid(pid, &status, WNOHANG) > 0;
        ASSERT_FALSE(ended) << "the replay ended before a signal could come";
        ::kill(pid, signal);
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_TRUE(fs::is_empty(temporary.path));
    }
}

// --- the replays recorded by playing in the window (tests/replays) ----------------

std::vector<fs::path> committedReplays() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::path(VT3_TESTS_DIR) / "replays"))
        if (entry.path().extension() == ".vt3replay") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class RecordedInTheWindow : public testing::TestWithParam<fs::path> {};

TEST_P(RecordedInTheWindow, VerifiesHeadless) {
    const Vt3Run run =
        runCommandLine(vt3Command("--headless --replay '" + GetParam().string() + "' --verify"));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("replay verified\n"), std::string::npos) << run.out;
}

TEST_P(RecordedInTheWindow, IsRefusedWhenALevelItPlayedChanges) {
    const std::string text = readFile(GetParam());
    // The last level file the run read.
    const std::size_t at = text.rfind(".lev ");
    ASSERT_NE(at, std::string::npos);
    const std::size_t start = text.rfind(' ', at) + 1;
    const std::string level = text.substr(start, at + 4 - start);
    TemporaryDir data("vt3-data");
    fs::copy(VT3_SOURCE_DATA_DIR, data.path);
    // One cell of the bottom wall made empty: the file's bytes differ.
    std::string bytes = readFile(data.path / level);
    const std::size_t wall = bytes.rfind("11");
    ASSERT_NE(wall, std::string::npos);
    bytes[wall] = '0';
    writeFile(data.path / level, bytes);
    const Vt3Run run = runCommandLine(vt3Command("--headless --replay '" + GetParam().string() +
                                                 "' --verify --data '" + data.path.string() + "'"));
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("the replay was made on other data: " + level + " differs"),
              std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Replays, RecordedInTheWindow, testing::ValuesIn(committedReplays()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace vt3::test
