// The whole game from the title screen: every shipped level played with the
// level tool's shortest solution, each password screen checked against the
// password table, up to the ending credits.
#include <gtest/gtest.h>

#include <array>

#include "run_vt3.h"

namespace vt3::test {
namespace {

const std::array<const char*, 23> passwords = {
    "",           "",
    "dabrosine",  "pemtuvaril",
    "quarnbix",   "smevart",
    "truldin",    "wimpelso",
    "gronfalask", "blistrovum",
    "kortwise",   "fendrupo",
    "valmoquist", "sprindeck",
    "humbarnova", "zelquid",
    "craftinmol", "nebsolatry",
    "osmarplute", "trevinoskad",
    "wandersplo", "hublomestri",
    "bracklin",
};

std::string solution(int level) {
    const std::string command = "'" + std::string(VT3_BINARY_DIR) + "/vt3-levels' solve '" +
                                std::string(VT3_SOURCE_DATA_DIR) + "/" + std::to_string(level) +
                                ".lev'";
    const Vt3Run run = runCommandLine(command);
    if (run.status != 0) return {};
    std::string out = run.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

TEST(Playthrough, EveryLevelFromTheTitleScreenToTheEnding) {
    // At speed 0 a roll takes no time but its tones, so the password screen
    // (1.5 s) is showing 0.6 s after the last key of a level.
    std::string script = "idle\nkey left left left\nidle\nkey s\nidle\n";
    for (int level = 1; level <= 22; ++level) {
        const std::string moves = solution(level);
        ASSERT_FALSE(moves.empty()) << "level " << level << " has no solution";
        std::istringstream words(moves);
        std::vector<std::string> keys;
        for (std::string key; words >> key;) keys.push_back(key);
        script += "state\n";
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) script += "key " + keys[i] + "\nidle\n";
        // After the last level, the first credit line comes a second later.
        script +=
            "key " + keys.back() + (level < 22 ? "\nrun 0.6" : "\nrun 2") + "\nscreen\nidle\n";
    }
    script += "screen\nkey esc\nidle\nstate\n";
    const Vt3Run run = runVt3("--clock 09:30:00", script);
    ASSERT_EQ(run.status, 0) << run.out;

    std::size_t at = 0;
    for (int level = 1; level <= 22; ++level) {
        const std::string state = "level=" + std::to_string(level) + " ";
        at = run.out.find(state, at);
        ASSERT_NE(at, std::string::npos) << "level " << level << " never started";
        EXPECT_NE(run.out.find("lives=5", at), std::string::npos);
        if (level < 22) {
            const std::string screen = "Password for level " + std::to_string(level + 1) + " : " +
                                       passwords[static_cast<std::size_t>(level + 1)];
            const std::size_t shown = run.out.find(screen, at);
            EXPECT_NE(shown, std::string::npos) << "no password screen after level " << level;
            const std::size_t next = run.out.find("level=" + std::to_string(level + 1) + " ", at);
            EXPECT_LT(shown, next) << "the password of level " << level + 1 << " came late";
        }
    }
    for (const char* credit : {"You beat Vask Trolmy 3!", "Thanks for playing", "Press esc"}) {
        EXPECT_NE(run.out.find(credit, at), std::string::npos) << credit;
    }
    // Back on the title screen at level 1, with the lives the game had left.
    EXPECT_NE(run.out.find("level=1 theme=1 lives=5 speed=0", at), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vt3::test
