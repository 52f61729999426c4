// Replays of practice: a run with the aids records that practice was on and
// every aid it used, verifies like any other run and says what it used; a
// replay with an aid taken out, or one put into a run without practice,
// does not verify. Splits: each level's game time, the same however the run
// is played back.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "replay_fixture.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace fs = std::filesystem;

namespace vt3::test {
namespace {

// Level 8 by its password, a roll into its trap and an undo, a hint, two
// rolls and a restart; then Esc to the title screen, the level select to
// level 8 again, and out.
const char* const practiceScript =
    "idle\nkey p\nidle\ntype gronfalask\nkey enter\nidle\nkey space\nidle\n"
    "key up\nidle\nkey u\nidle\nkey h\nidle\nkey down\nidle\nkey right\nidle\nkey r\nidle\n"
    "key esc\nrun 1\nidle\nkey space\nidle\nkey g\nidle\nkey right\nkey enter\nidle\n"
    "key esc\nrun 1\nidle\nkey space\nidle\nkey q\nrun 1\n";

class PracticeReplays : public ReplayFiles {
protected:
    PracticeReplays() : ReplayFiles("vt3-practice-replay") {}
    std::string record(const std::string& script, const std::string& options) {
        return recordRun(script, options);
    }
};

// `text` without its lines that match `pattern`.
std::string withoutLines(const std::string& text, const std::string& pattern) {
    return std::regex_replace(text, std::regex("(^|\n)" + pattern + "[^\n]*"), "");
}

TEST_F(PracticeReplays, APracticeRunVerifiesAndSaysWhichAidsItUsed) {
    const std::string text = record(practiceScript, "--practice");
    EXPECT_NE(text.find("\nhost headless\npractice yes\n"), std::string::npos) << text;
    for (const char* aid : {" undo\n", " hint\n", " restart\n", " level 8\n"})
        EXPECT_NE(text.find(aid), std::string::npos) << aid << " missing from\n" << text;
    const Vt3Run run = verify(text);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("practice: yes\naids: restarts 1, undos 1, hints 1, level selects 1\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("replay verified\n"), std::string::npos) << run.out;
}

TEST_F(PracticeReplays, ARunWithoutPracticeSaysSoAndItsAidKeysDoNothing) {
    // The same keys without practice: R, U and H are not the game's keys.
    const std::string text = record(practiceScript, "");
    EXPECT_EQ(text.find("practice"), std::string::npos) << text;
    EXPECT_EQ(text.find("\naid "), std::string::npos) << text;
    const Vt3Run run = verify(text);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("practice: no\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("aids:"), std::string::npos) << run.out;
}

TEST_F(PracticeReplays, TamperingWithTheAidsIsCaught) {
    const std::string recorded = record(practiceScript, "--practice");
    const std::string plain = record(practiceScript, "");
    struct Case {
        const char* name;
        std::string text;
        int status;
        const char* said;
    };
    const std::string anAid =
        recorded.substr(recorded.find("\naid ") + 1,
                        recorded.find('\n', recorded.find("\naid ") + 1) - recorded.find("\naid "));
    const std::string end = "\nend ";
    std::string plainWithAid = plain;
    plainWithAid.insert(plainWithAid.find(end) + 1, anAid);
    std::string plainWithPractice = plain;
    plainWithPractice.insert(plainWithPractice.find("\nclock") + 1, "practice yes\n");
    const Case cases[] = {
        {"the undo taken out", withoutLines(recorded, "aid [0-9 ]+ undo"), 1,
         "when recorded was undo at"},
        {"the hint taken out", withoutLines(recorded, "aid [0-9 ]+ hint"), 1,
         "when recorded was hint at"},
        {"the last aid taken out", withoutLines(recorded, "aid [0-9 ]+ level 8"), 1,
         "the replay used an aid the recording does not have (level 8 at"},
        {"the practice line taken out", withoutLines(recorded, "practice yes"), 2,
         "an aid in a replay made without practice"},
        {"practice and every aid taken out",
         withoutLines(withoutLines(recorded, "aid "), "practice"), 1, "replay differs"},
        {"an aid put into a run without practice", plainWithAid, 2,
         "an aid in a replay made without practice"},
        {"practice put into a run without it", plainWithPractice, 1, "replay differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.text, recorded);
        const Vt3Run run = verify(c.text);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("replay verified"), std::string::npos) << run.out;
    }
}

// The seconds of the one split line of `level` in a verify's output.
double splitSeconds(const std::string& out, int level) {
    std::smatch m;
    const std::regex line("split level +" + std::to_string(level) + " +([0-9]+):([0-9.]+)");
    if (!std::regex_search(out, m, line)) return -1;
    return std::stod(m[1]) * 60 + std::stod(m[2]);
}

TEST_F(PracticeReplays, SplitsTimeEachLevelOnTheGamesClock) {
    // Level 1 solved after waiting 10 s, then again after waiting 30 s.
    const std::string solve = "key down\nidle\nkey right\nrun 3\n";
    const auto run = [&](int wait) {
        const std::string text = record(
            "idle\nkey s\nidle\nrun " + std::to_string(wait) + "\n" + solve + "key esc\nrun 1\n",
            "");
        const fs::path json = dir_.path / "splits.json";
        const fs::path file = dir_.path / "replay.vt3replay";
        writeFile(file, text);
        Vt3Run r = runCommandLine(vt3Command("--headless --replay '" + file.string() +
                                             "' --verify --splits '" + json.string() + "'"));
        EXPECT_EQ(r.status, 0) << r.out;
        r.out += "\nJSON\n" + readFile(json);
        return r.out;
    };
    const std::string after10 = run(10), after30 = run(30);
    const double first = splitSeconds(after10, 1), second = splitSeconds(after30, 1);
    EXPECT_GT(first, 10) << after10;
    EXPECT_LT(first, 16) << after10;
    EXPECT_NEAR(second - first, 20, 0.002) << after30;
    EXPECT_NE(after10.find("split level  1  "), std::string::npos) << after10;
    EXPECT_NE(after10.find("  done\nsplit level  2  "), std::string::npos) << after10;
    EXPECT_NE(after10.find("  left\nsplit total "), std::string::npos) << after10;
    EXPECT_NE(after10.find("\"level\": 1, \"counts\": "), std::string::npos) << after10;
}

}  // namespace
}  // namespace vt3::test
