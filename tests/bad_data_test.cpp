// Missing and damaged data files: the game ends with the PC's message and
// status 1, never a crash or a hang; content that is no colour is colour 0.
#include <gtest/gtest.h>

#include <functional>

#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace fs = std::filesystem;

namespace vt3::test {
namespace {

struct Damage {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* script;
    int status;
    const char* message;  // on standard error and on the screen
};

// Cuts a file short to make the reader run out of lines, such as nine for a sprite that needs ten.
// getline drops only the newline, which is put back, so a carriage return before it survives. A
// file with fewer lines is kept whole.
std::string firstLines(const fs::path& file, int count) {
    std::istringstream text(readFile(file));
    std::string line, kept;
    for (int i = 0; i < count && std::getline(text, line); ++i) kept += line + "\n";
    return kept;
}

TEST(BadData, EndsWithThePcsMessage) {
    const std::vector<Damage> cases = {
        {"speed.dat missing", [](const fs::path& d) { fs::remove(d / "speed.dat"); }, "idle\n", 1,
         "File not found"},
        {"speed.dat empty", [](const fs::path& d) { writeFile(d / "speed.dat", ""); }, "idle\n", 1,
         "Input past end of file"},
        {"a sprite missing", [](const fs::path& d) { fs::remove(d / "goalu.gfx"); }, "idle\n", 1,
         "File not found"},
        {"a funnel sprite missing", [](const fs::path& d) { fs::remove(d / "funnelr.gfx"); },
         "idle\n", 1, "File not found"},
        {"a sprite of nine lines",
         [](const fs::path& d) { writeFile(d / "portal.gfx", firstLines(d / "portal.gfx", 9)); },
         "idle\n", 1, "Input past end of file"},
        {"a title map of eleven lines",
         [](const fs::path& d) { writeFile(d / "screen.gfx", firstLines(d / "screen.gfx", 11)); },
         "idle\n", 1, "Input past end of file"},
        {"level 1 missing", [](const fs::path& d) { fs::remove(d / "1.lev"); },
         "idle\nkey s\nidle\n", 1, "File not found"},
        {"level 1 of eighteen lines",
         [](const fs::path& d) { writeFile(d / "1.lev", firstLines(d / "1.lev", 18)); },
         "idle\nkey s\nidle\n", 1, "Input past end of file"},
        {"the help text missing", [](const fs::path& d) { fs::remove(d / "vthelp.txt"); },
         "idle\nkey i\nidle\n", 1, "File not found"},
        {"sprites of letters and huge numbers",
         [](const fs::path& d) {
             std::string junk;
             // Ten lines, as a sprite needs, so the run tests the content and does not stop at the
             // end of the file.
             for (int y = 0; y < 10; ++y) junk += "abc9E9999-1 zz,\"q\r\n";
             writeFile(d / "ball.gfx", junk);
             writeFile(d / "1.gfx", std::string(10, '\n'));
         },
         "idle\nkey s\nidle\nkey right\nidle\nkey q\n", 0, ""},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy, so the shipped data stays whole and no damage reaches
        // the next case.
        vt3::TemporaryDir data("vt3-data");
        fs::copy(VT3_SOURCE_DATA_DIR, data.path, fs::copy_options::recursive);
        c.damage(data.path);
        vt3::TemporaryDir home("vt3-home");
        const Vt3Run run = runVt3("--data '" + data.path.string() + "' --home '" +
                                      home.path.string() + "' --clock 10:00:00",
                                  c.script);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << run.out;  // sanitizers
        EXPECT_EQ(run.out.find("Sanitizer"), std::string::npos) << run.out;
    }
}

TEST(BadData, SpeedIsSavedOnQuitInTheFormTheLoaderReads) {
    vt3::TemporaryDir home("vt3-home");
    // All runs share this home, so each starts from the speed saved before it. In each round the
    // first run adds 100 and the second must leave the file unchanged.
    const std::string options = "--home '" + home.path.string() + "'";
    for (const char* quit : {"q", "esc", "Q"}) {
        SCOPED_TRACE(quit);
        const Vt3Run first =
            runVt3(options, std::string("idle\nkey right\nidle\nkey ") + quit + "\n");
        EXPECT_EQ(first.status, 0) << first.out;
        const std::string saved = readFile(home.path / "speed.dat");
        const Vt3Run second = runVt3(options, "idle\nstate\nkey esc\n");
        EXPECT_EQ(second.status, 0);
        EXPECT_NE(second.out.find("speed="), std::string::npos);
        // What was saved is read back as the same number and saved again unchanged.
        EXPECT_EQ(readFile(home.path / "speed.dat"), saved);
        // Skips the six characters of "speed=" and reads up to the next space. The file must hold
        // that number between two spaces, then CR LF: 400 is saved as " 400 \r\n".
        const std::string speed = second.out.substr(second.out.find("speed=") + 6);
        EXPECT_EQ(saved, " " + speed.substr(0, speed.find(' ')) + " \r\n");
    }
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(home.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);  // speed.dat: the start-up listing never reaches the disk
}

TEST(BadData, AMissingHomeIsMadeAndTakesTheSpeed) {
    const vt3::TemporaryDir scratch("vt3-home");
    // Neither folder exists yet, so the program has to make the parent as well.
    const fs::path home = scratch.path / "not" / "yet";
    const Vt3Run run = runVt3("--home '" + home.string() + "'", "idle\nkey right\nidle\nkey q\n");
    EXPECT_EQ(run.status, 0) << run.out;
    // One press of the right arrow adds 100, so this relies on a shipped speed of 300.
    EXPECT_EQ(readFile(home / "speed.dat"), " 400 \r\n");
}

TEST(BadUsage, EndsWithStatusTwoAndLeavesNothingInTheTemporaryFolder) {
    // The headless runner makes its scratch home in TMPDIR; a usage error must
    // not leave it behind.
    const vt3::TemporaryDir tmp("vt3-tmpdir");
    // TMPDIR is set for this command alone, which puts the scratch home in a folder the test can
    // inspect.
    const std::string vt3 = "TMPDIR='" + tmp.path.string() + "' '" + VT3_BINARY_DIR + "/vt3' ";
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--headless --script /nonexistent/a.script", "cannot read the script"},
        {"--headless --script /", "is a directory"},
        {"--headless --clock 25:00:00 --script -", "vt3:"},
        {"--data /nonexistent --headless", "no data directory"},
        {"--headless --home /dev/null", "as the home directory"},  // a home that is a file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const Vt3Run run = runCommandLine(vt3 + c.options + " </dev/null");
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // The cases share the folder, so looking after each run shows which one first left
        // something behind.
        EXPECT_TRUE(fs::is_empty(tmp.path));
    }
}

}  // namespace
}  // namespace vt3::test
