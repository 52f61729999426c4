// The game in words: what the narrator says of a screen, of each move and
// of the inspector's cells, rows and columns, on a small level with a trap.
#include "port/narrator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "host/keys.h"
#include "pc/drive.h"
#include "pc/pc.h"
#include "play/play.h"
#include "play/watch.h"
#include "player_host.h"
#include "port/practice.h"
#include "port/speaking_host.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3::test {
namespace {

namespace fs = std::filesystem;

// Runs of blanks inside a line shrink to one, so "Pelvar   presents" comes out with a single
// space. A line with nothing left once picture cells and drawing signs are gone gives no entry at
// all, which is why eight screen lines yield five. The signs around 300 stay, since they are
// neither picture cells nor frame.
TEST(Narrator, ScreenWordsLeaveOutThePicturesCellsAndBlankRuns) {
    const std::string screen =
        "\xc2\xa4\xc2\xa4 Dast Pelvar   presents..\n"
        "\xc2\xa4\xc2\xa4\xc2\xa4\n"
        "\n"
        "  \xe2\x97\x84 300 \xe2\x96\xba\n"
        "\xc2\xa4\xc2\xa4[S]tart Game    \xc2\xa4\xc2\xa4\n"
        // A frame and a rule are drawn, not read.
        "\xe2\x94\x8c\xe2\x94\x80 Help \xe2\x94\x80\xe2\x94\x90\n"
        "\xe2\x94\x82 ------ \xe2\x94\x82\n"
        "\xe2\x94\x82 THE KEYS \xe2\x94\x82\n";
    EXPECT_EQ(screenWords(screen),
              (std::vector<std::string>{"Dast Pelvar presents..", "\xe2\x97\x84 300 \xe2\x96\xba",
                                        "[S]tart Game", "Help", "THE KEYS"}));
}

TEST(Narrator, EveryCellHasItsWordsAndAnUnsprungTrapIsFloor) {
    struct Case {
        TileCode code;
        // Only the trap rows depend on this: the same HiddenTrap code reads "open" with false and
        // "trap" with true, so the words cannot give away a trap the player has not met.
        bool sprung;
        const char* words;
    };
    const Case cases[] = {
        {Empty, false, "open"},
        {BallStart, false, "open"},
        {HiddenTrap, false, "open"},
        {HiddenTrap, true, "trap"},
        {Wall, false, "wall"},
        {GoalUp, false, "goal opening up"},
        {GoalDown, false, "goal opening down"},
        {GoalLeft, false, "goal opening left"},
        {GoalRight, false, "goal opening right"},
        {Portal, false, "portal"},
        {FunnelUp, false, "funnel leading up"},
        {FunnelDown, false, "funnel leading down"},
        {FunnelLeft, false, "funnel leading left"},
        {FunnelRight, false, "funnel leading right"},
    };
    for (const Case& c : cases) EXPECT_EQ(cellWords(c.code, c.sprung), c.words) << int(c.code);
}

// Plays level 1 of a pack holding `level` (the shipped level 1 for "") with
// `keys` (named keys or characters), one each turn, with the practice aids
// or without, and returns every line said.
std::vector<std::string> heard(const std::string& level, const std::vector<std::string>& keys,
                               bool practice = false) {
    // Declared first, so it is destroyed last, after the Pc and the hosts that work with paths
    // inside it.
    TemporaryDir scratch("vt3-narrator-test");
    fs::create_directories(scratch.path / "user");
    fs::create_directories(scratch.path / "pack");
    // The fixture has to be named 1.lev to be played as level 1. For "" the pack directory stays
    // empty and is never handed to the drive below.
    if (!level.empty())
        fs::copy_file(fs::path(VT3_TESTS_DIR) / "fixtures" / "levels" / level,
                      scratch.path / "pack" / "1.lev");
    std::vector<std::string> lines;
    PlayerHost inner;
    // Captured by reference, so the place in the keys carries over from one turn to the next.
    std::size_t next = 0;
    inner.turn = [&]() -> std::vector<std::string> {
        // With the keys used up the turn answers with no key, rather than reading past the end of
        // the list.
        if (next == keys.size()) return {};
        const std::string& key = keys[next++];
        // An empty result means the key has no special name: "right" or "esc" is translated, while
        // "o" or "u" is sent as the character itself.
        const std::string named = namedKey(key);
        return {named.empty() ? key : named};
    };
    Narrator narrator([&](const std::string& line) { lines.push_back(line); });
    // The Pc below is given this wrapper and not the inner host, so keys and screen pass through
    // the speaking layer as they do in play.
    SpeakingHost host(inner, narrator, SpeakingHost::defaultKeys());
    Pc pc(host, VT3_SOURCE_DATA_DIR, scratch.path / "user");
    if (!level.empty()) pc.drive().setLevelPack(scratch.path / "pack");
    Pc::setCurrent(&pc);
    // The game state is global: without this reset, lives or level left by an earlier call would
    // leak into the next one's lines.
    game = GameState{};
    std::unique_ptr<Practice> aids;
    if (practice) aids = std::make_unique<Practice>(pc);
    addPlayWatcher(narrator);
    runStartupLoader();
    // A normal return and a PlayerDone both go on to the clean-up below, and the lines said until
    // then are still returned.
    try {
        playGame();
    } catch (const PlayerDone&) {
    }
    // The narrator, the aids and the Pc are all locals, so each is detached before the return; a
    // watcher list or current pointer that kept them would dangle in the next test.
    removePlayWatcher(narrator);
    aids.reset();
    Pc::setCurrent(nullptr);
    return lines;
}

TEST(Narrator, TellsTheBoardTheMovesAndATrapOnlyOnceSprung) {
    // After the trap the inspector starts from the ball at column 3, row 10: j steps left to
    // column 2, i up to row 9, c reads that whole column, l steps right to column 3. Then b and s
    // tell the ball and the lives without moving anything.
    const std::vector<std::string> lines =
        heard("trap_crossed.lev", {"o", "right", "o", "j", "i", "c", "l", "b", "s", "down", "esc"});
    // Places count from 1 here, while the solver's cells count from 0: the trap at (5,9) is column
    // 6, row 10. Distances count the open cells between, so from column 3 to the wall at 30 there
    // are 26, and once the trap is sprung only columns 4 and 5 remain before it.
    const std::vector<std::string> expected = {
        "Level 1, 5 lives. The ball is at column 3, row 10. Up: wall next to it; down: wall "
        "after 8 open cells; left: wall after 1 open cell; right: wall after 26 open cells.",
        // The trap at column 6 is floor until it springs.
        "Row 10: wall 1, open 2, ball 3, open 4 to 29, wall 30.",
        "Rolled right: the ball fell into a hidden trap at column 6, row 10.",
        "4 lives left. Back at the start. The ball is at column 3, row 10. Up: wall next to it; "
        "down: wall after 8 open cells; left: wall after 1 open cell; right: trap after 2 open "
        "cells.",
        "Row 10: wall 1, open 2, ball 3, open 4 to 5, trap 6, open 7 to 29, wall 30.",
        "Column 2, row 10: open.",
        "Column 2, row 9: wall.",
        "Column 2: wall 1, open 2 to 8, wall 9, open 10 to 18, wall 19.",
        "Column 3, row 9: wall.",
        "The ball is at column 3, row 10. Up: wall next to it; down: wall after 8 open cells; "
        "left: wall after 1 open cell; right: trap after 2 open cells.",
        "Level 1, 4 lives.",
        "Rolled down. The ball is at column 3, row 18. Up: wall after 8 open cells; down: wall "
        "next to it; left: wall after 1 open cell; right: wall after 26 open cells.",
        "Game over.",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace vt3::test

namespace vt3::test {
namespace {

// With the practice aids: a ball put back by undo or restart is told where
// it stands, and so is the hint.
TEST(Narrator, TellsWhatThePracticeAidsDid) {
    // The hint only speaks: the ball is still at column 4 when "right" follows, so that roll ends
    // at column 29. The empty name picks the shipped level 1, so a change to that level changes
    // these lines.
    const std::vector<std::string> lines =
        heard("", {"down", "u", "h", "right", "down", "r", "esc"}, true);
    const std::string atStart =
        "The ball is at column 4, row 5. Up: wall after 3 open cells; down: wall after 13 open "
        "cells; left: wall after 2 open cells; right: wall after 25 open cells.";
    // Undo and restart share one wording, and both end at the start with 5 lives. At column 29,
    // row 18 the goal is right beside the ball but opens to the left, away from it, so the restart
    // comes from an unsolved board.
    const std::vector<std::string> expected = {
        "Level 1, 5 lives. " + atStart,
        "Rolled down. The ball is at column 4, row 18. Up: wall after 16 open cells; down: wall "
        "next to it; left: wall after 2 open cells; right: goal opening left after 23 open cells.",
        "The ball is put back, 5 lives. " + atStart,
        "Hint: roll down.",
        "Rolled right. The ball is at column 29, row 5. Up: wall after 2 open cells; down: wall "
        "after 13 open cells; left: wall after 27 open cells; right: wall next to it.",
        "Rolled down. The ball is at column 29, row 18. Up: wall after 15 open cells; down: wall "
        "next to it; left: goal opening left next to it; right: wall next to it.",
        "The ball is put back, 5 lives. " + atStart,
        "Game over.",
    };
    EXPECT_EQ(lines, expected);
}

// Undoing a roll that sprang a trap puts the ball back on the cell it
// stands on (the start) and gives the life back: told too.
TEST(Narrator, TellsAnUndoAcrossASprungTrap) {
    const std::vector<std::string> lines = heard("trap_crossed.lev", {"right", "u", "esc"}, true);
    // This holds both after the fall and after the undo: the life comes back, but the trap stays
    // known, so right still reads 2 open cells to the trap and not the 26 of the opening line.
    const std::string atStart =
        "The ball is at column 3, row 10. Up: wall next to it; down: wall after 8 open cells; "
        "left: wall after 1 open cell; right: trap after 2 open cells.";
    const std::vector<std::string> expected = {
        "Level 1, 5 lives. The ball is at column 3, row 10. Up: wall next to it; down: wall "
        "after 8 open cells; left: wall after 1 open cell; right: wall after 26 open cells.",
        "Rolled right: the ball fell into a hidden trap at column 6, row 10.",
        "4 lives left. Back at the start. " + atStart,
        "The ball is put back, 5 lives. " + atStart,
        "Game over.",
    };
    EXPECT_EQ(lines, expected);
}

// vt3 --speak on the headless runner: the lines among the script's output,
// as they happen; the view options refused where they do not belong.
TEST(Narrator, SpeakOnTheCommandLine) {
    // Down takes the ball from row 5 to row 18, and right then runs along that row into the goal
    // at column 28, which leads on to level 2.
    const Vt3Run run =
        runVt3("--speak", "idle\nkey s\nidle\nkey o\nkey down\nidle\nkey right\nrun 3\nidle\n");
    ASSERT_EQ(run.status, 0) << run.out;
    // Each entry is searched for on its own, so their order is not checked. Those without a line
    // end match only the beginning of a longer line, such as the level 2 greeting, whose board
    // description is left open.
    for (const char* line : {
             "[S]tart Game\n",
             "Level 1, 5 lives. The ball is at column 4, row 5.",
             "Row 5: wall 1, open 2 to 3, ball 4, open 5 to 29, wall 30.\n",
             "Rolled right into the goal at column 28, row 18: level 1 done.\n",
             "Password for level 2 : dabrosine\n",
             "Level 2, 5 lives.",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    struct Bad {
        const char* options;
        const char* says;
    };
    // The first fails on its value, the second has a good value but no window to apply it to, and
    // the third joins two options that exclude each other. The test creates no replay file, so
    // that refusal cannot depend on one.
    const Bad bad[] = {
        {"--contrast loud", "--contrast wants high or normal, not 'loud'"},
        {"--contrast high", "--contrast is the window's view"},
        {"--speak --replay x.vt3replay", "--speak goes with a game played, not --replay"},
    };
    for (const Bad& b : bad) {
        const Vt3Run refused = runVt3(b.options, "");
        EXPECT_EQ(refused.status, 2) << b.options;
        EXPECT_NE(refused.out.find(b.says), std::string::npos) << refused.out;
    }
}

}  // namespace
}  // namespace vt3::test
