// The headless runner ends every script, in game time bounded by the
// script's own numbers, with its documented status and a message that says
// once what went wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>

#include "host/headless/headless_host.h"
#include "pc/error.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace fs = std::filesystem;

namespace vt3::test {
namespace {

// runVt3 with a guard: a run that hangs is stopped after two minutes and
// has status 124.
Vt3Run runGuarded(const std::string& options, const std::string& script) {
    const vt3::TemporaryDir dir("vt3-runner");
    writeFile(dir.path / "a.script", script);
    return runCommandLine("cd '" + std::string(VT3_TESTS_DIR) + "' && timeout 120 '" +
                          VT3_BINARY_DIR + "/vt3' --headless --script '" +
                          (dir.path / "a.script").string() + "' " + options);
}

// Counts the times `needle` stands in `text`.
int occurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

TEST(Runner, EveryScriptEnds) {
    const struct {
        const char* what;
        const char* script;
        const char* speed;  // speed.dat in the home, if any
        int status;
        const char* message;  // in the output exactly once, if any
    } cases[] = {
        {"typing while the game waits for time", "key l\ntype abcdefghijklmnopqrst\nrun 1\n",
         nullptr, 0, nullptr},
        {"typing into a full buffer, then more commands",
         "idle\nkey l\ntype abcdefghijklmnopqrstuvwxyz0123456789\ntype x\nrun 2\nstate\n", nullptr,
         0, "speed="},
        {"typing on the title screen for ever",
         "idle\ntype abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\nidle\n", nullptr, 0,
         nullptr},
        {"run of 1e30 seconds", "run 1e30\n", nullptr, 2, "run needs a number of seconds"},
        {"run of a number past a double", "run 1e400\n", nullptr, 2, "run needs a number"},
        {"run of nan", "run nan\n", nullptr, 2, "run needs a number"},
        {"run of inf", "run inf\n", nullptr, 2, "run needs a number"},
        {"run of a number and junk", "run 5x\n", nullptr, 2, "run needs a number"},
        {"run of a negative number", "run -1\n", nullptr, 2, "run needs a number"},
        {"run of an hour", "idle\nrun 3600\nstate\n", nullptr, 0, "speed="},
        // The ball's step waits for ever: `run` ends, `idle` gives up.
        {"a speed of 1E+30", "idle\nkey s\nidle\nkey right\nrun 5\nstate\nkey esc\nrun 3\nkey q\n",
         " 1E+30 \r\n", 0, "ball=4,4"},
        {"a speed of 1E+30 and idle", "idle\nkey s\nidle\nkey right\nidle\n", " 1E+30 \r\n", 3,
         "did not come to rest"},
        {"a speed past a float", "idle\nkey s\nidle\nkey right\nrun 5\n", " 1E+40 \r\n", 0,
         nullptr},
        {"a negative speed", "idle\nkey s\nidle\nkey right\nidle\n", " -1E+30 \r\n", 0, nullptr},
        {"a screenshot into no folder", "shot /nonexistent/x.png\n", nullptr, 2,
         "/nonexistent/x.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vt3::TemporaryDir home("vt3-home");
        if (c.speed) writeFile(home.path / "speed.dat", c.speed);
        const Vt3Run run = runGuarded("--home '" + home.path.string() + "'", c.script);
        EXPECT_EQ(run.status, c.status) << run.out;
        if (c.message) {
            EXPECT_EQ(occurrences(run.out, c.message), 1) << run.out;
        }
        EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Sanitizer"), std::string::npos) << run.out;
    }
}

// What the program needs besides the game and cannot have (a folder for a
// picture, a temporary folder) is said, naming it, with status 1, or 2 when
// the command line names it; never an abort.
std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

TEST(Runner, AFailureBesidesTheGameIsSaidWithItsStatus) {
    const vt3::TemporaryDir dir("vt3-runner");
    const std::string replay = "replays/trap-password-game-over.vt3replay";
    const std::string folder = dir.path.string();
    const struct {
        const char* what;
        const char* environment;
        std::string options;
        int status;
        std::string message;
    } cases[] = {
        {"a picture into no folder", "", "--replay " + replay + " --shot-at 1 /nonexistent/x.png",
         2, "cannot write the picture /nonexistent/x.png: no directory /nonexistent"},
        {"a picture that is a folder", "", "--replay " + replay + " --shot-at 1 " + folder, 1,
         "cannot write the picture " + folder + ": Is a directory"},
        {"no temporary folder for the home", "TMPDIR=/nonexistent", "--script -", 1,
         "cannot make a temporary directory: no directory /nonexistent (TMPDIR)"},
        {"no temporary folder for a replay", "TMPDIR=/nonexistent", "--replay " + replay, 1,
         "cannot make a temporary directory: no directory /nonexistent (TMPDIR)"},
        {"a home with a name too long", "",
         "--script - --home " + folder + "/" + std::string(256, 'h'), 2,
         "--home " + (folder + "/" + std::string(256, 'h')).substr(0, 60) +
             "...: a name in it is longer than 255 bytes"},
        {"a home with a path too long", "", "--script - --home /" + repeated("d/", 2100), 2,
         "--home /" + repeated("d/", 2100).substr(0, 59) + "...: the path is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vt3Run run =
            runCommandLine("cd '" + std::string(VT3_TESTS_DIR) + "' && echo 'key q' | " +
                           c.environment + " '" + VT3_BINARY_DIR + "/vt3' --headless " + c.options);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find("vt3: " + c.message + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("terminate"), std::string::npos) << run.out;
    }
}

// A blank between a command and its argument may be any blank: the vertical
// tab's script runs the game as the space's does.
TEST(Runner, AnyBlankSeparatesTheWords) {
    const std::string plain = "idle\nkey s\nstate\nkey esc\nidle\nstate\n";
    const Vt3Run expected = runGuarded("", plain);
    ASSERT_EQ(expected.status, 0) << expected.out;
    for (const char* blank : {"\t", "\v", "\f", " \v "}) {
        std::string script = plain;
        for (std::size_t at = script.find(' '); at != std::string::npos;
             at = script.find(' ', at + 1)) {
            script.replace(at, 1, blank);
            at += std::string(blank).size() - 1;
        }
        const Vt3Run run = runGuarded("", script);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out, expected.out) << static_cast<int>(blank[0]);
    }
}

struct NoKeys : KeySink {
    void keyPressed(const std::string&) override {}
};

// Tones wait for `tones` in a buffer of bounded size: the oldest are dropped,
// and `tones` says how many.
TEST(Runner, KeepsTheNewestTonesOnly) {
    std::istringstream script("tones\n");
    std::ostringstream out;
    HeadlessHost host(script, out, 0, {});
    const int played = 70000;
    for (int i = 0; i < played; ++i) {
        Sound s;
        s.nominalHz = 100 + i;
        s.ticks = 1;
        host.sound(s);
    }
    NoKeys keys;
    EXPECT_THROW(host.waitUntil(1, Wait::Time, keys), ProgramExit);
    std::istringstream lines(out.str());
    std::string first, line, last;
    std::getline(lines, first);
    int toneLines = 0;
    while (std::getline(lines, line)) {
        ++toneLines;
        last = line;
    }
    EXPECT_EQ(first, "dropped 4464 older tones");
    EXPECT_EQ(toneLines, 65536);
    EXPECT_EQ(last, "tone 70099 1");
}

}  // namespace
}  // namespace vt3::test

namespace vt3::test {
namespace {

// A termination signal ends the runner as closing the window ends the game:
// the speed changed on the title screen is saved, and the status is 0.
TEST(Runner, ATerminationSignalSavesTheSpeedAsQuittingDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const vt3::TemporaryDir home("vt3-home");
        int toRunner[2], fromRunner[2];
        ASSERT_EQ(::pipe(toRunner), 0);
        ASSERT_EQ(::pipe(fromRunner), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(toRunner[0], 0);
            ::dup2(fromRunner[1], 1);
            for (const int fd : {toRunner[0], toRunner[1], fromRunner[0], fromRunner[1]})
                ::close(fd);
            const std::string vt3 = std::string(VT3_BINARY_DIR) + "/vt3";
            ::execl(vt3.c_str(), vt3.c_str(), "--headless", "--home", home.path.c_str(), "--script",
                    "-", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toRunner[0]);
        ::close(fromRunner[1]);
        const std::string script = "idle\nkey right\nidle\nstate\n";
        ASSERT_EQ(::write(toRunner[1], script.data(), script.size()),
                  static_cast<ssize_t>(script.size()));
        // The state line: the speed is changed, and the runner waits for the
        // next line of its script.
        std::string out;
        char c;
        while (out.find('\n') == std::string::npos && ::read(fromRunner[0], &c, 1) == 1) out += c;
        ::kill(pid, signal);
        ::close(toRunner[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fromRunner[0]);
        ASSERT_NE(out.find(" speed="), std::string::npos) << out;
        const std::string speed = out.substr(out.find(" speed=") + 7);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(readFile(home.path / "speed.dat"),
                  " " + speed.substr(0, speed.find(' ')) + " \r\n");
    }
}

}  // namespace
}  // namespace vt3::test

namespace vt3::test {
namespace {

// A script is read a line at a time, each at most 4096 bytes: whatever the
// script file is, the runner reads no more than that at once, a read the
// system refuses is an error and not the script's end, and a message quotes
// a short excerpt of what it names.
TEST(Runner, AScriptIsReadInBoundedLines) {
    const vt3::TemporaryDir dir("vt3-runner");
    writeFile(dir.path / "long-line.script", "idle\n" + std::string(1 << 20, 'k') + "\n");
    writeFile(dir.path / "long-key.script", "idle\nkey " + std::string(4000, 'x') + "\n");
    writeFile(dir.path / "long-command.script", std::string(4000, 'c') + "\n");
    const struct {
        const char* what;
        std::string script;
        std::string message;
    } cases[] = {
        {"a line of a megabyte", (dir.path / "long-line.script").string(),
         "script line 2: longer than 4096 bytes"},
        {"a device of endless zeros", "/dev/zero", "script line 1: longer than 4096 bytes"},
        {"a file the system will not read", "/proc/self/mem",
         "cannot read the script after line 0: " + std::string(std::strerror(EIO))},
        {"an unknown key of 4000 bytes", (dir.path / "long-key.script").string(),
         "script line 2: unknown key \"" + std::string(40, 'x') + "...\""},
        {"an unknown command of 4000 bytes", (dir.path / "long-command.script").string(),
         "script line 1: unknown command \"" + std::string(40, 'c') + "...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vt3Run run = runCommandLine("timeout 120 '" + std::string(VT3_BINARY_DIR) +
                                          "/vt3' --headless --script '" + c.script + "'");
        EXPECT_EQ(run.status, 2) << run.out.substr(0, 1000);
        EXPECT_EQ(run.out, "vt3: " + c.message + "\n") << run.out.substr(0, 1000);
    }
}

}  // namespace
}  // namespace vt3::test
