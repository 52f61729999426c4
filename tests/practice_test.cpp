// Practice: restart and undo put back exactly what play depends on, the hint
// always leads the shortest way into a goal, and the file of reached levels
// survives damage.
#include "port/practice.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "assets/loader.h"
#include "level_check.h"
#include "pc/error.h"
#include "play/play.h"
#include "port/contrast.h"
#include "port/reached.h"
#include "port/solver.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"
#include "screens/title.h"
#include "test_host.h"

namespace vt3::test {
namespace {

namespace fs = std::filesystem;

// A host whose player is a function: asked for the next key whenever the
// game waits for one and none is due.
class PlayerHost : public TestHost {
public:
    std::function<std::string()> player;  // "" when the player has done
    const Practice* practice = nullptr;   // the run's

    void waitUntil(double deadline, Wait kind, KeySink& sink) override {
        if (kind == Wait::Key && keys.empty() && std::isinf(deadline) && player) {
            const std::string key = player();
            if (!key.empty()) pressAt(time, key);
        }
        TestHost::waitUntil(deadline, kind, sink);
    }
};

// What a run left: the PC's screen and the game's state that play depends on.
struct Position {
    std::vector<std::uint8_t> graphics;
    float level = 0, lives = 0, ballColumn = 0, ballRow = 0;
    Board board;
    int rolls = 0;
    std::set<std::pair<int, int>> marks;
    Picture shown;          // as a host shows it, the marks drawn over the screen
    Picture shownContrast;  // the same in the high-contrast view
};

// Plays the shipped game from its start with practice on, pressing `keys`
// three seconds apart (enough for any roll to end) until the game waits for
// a key that does not come.
Position playWithPractice(const std::vector<std::string>& keys, PlayerHost* withHost = nullptr) {
    TemporaryDir home("vt3-practice");
    PlayerHost ownHost;
    PlayerHost& host = withHost ? *withHost : ownHost;
    double at = 1;
    for (const std::string& key : keys) {
        host.pressAt(at, key);
        at += key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])) ? 0.2 : 3;
    }
    game = GameState{};
    Pc pc(host, VT3_SOURCE_DATA_DIR, home.path);
    Pc::setCurrent(&pc);
    Practice practice(pc);
    host.practice = &practice;
    ContrastView contrast;
    addPlayWatcher(contrast);
    try {
        seedRandom(clockSeconds());
        runStartupLoader();
        for (;;) {
            showTitleScreen();
            playGame();
        }
    } catch (const std::logic_error&) {
        // The game waits for the next key.
    }
    Position p;
    p.graphics.assign(pc.display().graphics, pc.display().graphics + Pc::width * Pc::height);
    p.level = game.level;
    p.lives = game.lives;
    p.ballColumn = game.ballColumn;
    p.ballRow = game.ballRow;
    p.board = game.board;
    p.rolls = practice.rolls();
    p.marks = practice.sprungTraps();
    p.shown = pc.picture(0);
    p.shownContrast = pc.viewedPicture(0, [&contrast](Picture& shown) { contrast.apply(shown); });
    removePlayWatcher(contrast);
    Pc::setCurrent(nullptr);
    host.practice = nullptr;
    return p;
}

// Level 8 from the title screen by its password; its ball starts at (3,15)
// under the trap at (3,14).
std::vector<std::string> levelEight(std::vector<std::string> rolls) {
    std::vector<std::string> keys = {"p"};
    for (const char c : std::string("gronfalask")) keys.push_back(std::string(1, c));
    keys.push_back("\r");
    keys.push_back(" ");
    keys.insert(keys.end(), rolls.begin(), rolls.end());
    return keys;
}

const std::string up = std::string(1, '\0') + "H";
const std::string down = std::string(1, '\0') + "P";
const std::string left = std::string(1, '\0') + "K";
const std::string right = std::string(1, '\0') + "M";

void expectSamePlace(const Position& a, const Position& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.lives, b.lives);
    EXPECT_EQ(a.ballColumn, b.ballColumn);
    EXPECT_EQ(a.ballRow, b.ballRow);
    EXPECT_EQ(a.board.cells, b.board.cells);
    EXPECT_EQ(a.rolls, b.rolls);
    EXPECT_TRUE(a.graphics == b.graphics) << "the screens differ";
}

TEST(Practice, UndoAndRestartGiveThePlayOfNeverHavingRolled) {
    struct Case {
        const char* name;
        std::vector<std::string> withAids, without;
    };
    const Case cases[] = {
        {"undo across the sprung trap, then the same rolls", {up, "u", down, right}, {down, right}},
        {"undo by Backspace", {down, right, up, "\b"}, {down, right}},
        {"two undos in a row", {down, right, up, "u", "U"}, {down}},
        {"an undo with nothing to undo", {"u", down}, {down}},
        {"restart after a trap: the lives the level began with", {up, down, "r"}, {}},
        {"restart, then the same rolls", {down, right, "R", down, right}, {down, right}},
        {"undo after a restart", {down, "r", right, "u"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Position aided = playWithPractice(levelEight(c.withAids));
        const Position plain = playWithPractice(levelEight(c.without));
        ASSERT_EQ(plain.level, 8);
        expectSamePlace(aided, plain);
    }
}

TEST(Practice, ASprungTrapStaysMarkedAcrossUndoAndRestart) {
    const Position trapped = playWithPractice(levelEight({up}));
    EXPECT_EQ(trapped.lives, 4);
    EXPECT_EQ(trapped.rolls, 1);
    const std::set<std::pair<int, int>> trap = {{3, 14}};
    EXPECT_EQ(trapped.marks, trap);
    EXPECT_EQ(playWithPractice(levelEight({up, "u"})).marks, trap);
    EXPECT_EQ(playWithPractice(levelEight({up, "r", down})).marks, trap);
    EXPECT_TRUE(playWithPractice(levelEight({down, right})).marks.empty());
}

// The marks over the picture (a sprung trap's cross, the hint's arrow) are
// drawn over a host's view of it too: each of their pixels is in the
// high-contrast picture as in the game's own.
TEST(Practice, TheMarksShowInTheHighContrastView) {
    const Position p = playWithPractice(levelEight({up, "h"}));
    ASSERT_EQ(p.marks.size(), 1u);
    ASSERT_EQ(p.shown.width, Pc::width);
    ASSERT_EQ(p.shownContrast.width, Pc::width);
    std::map<int, int> markPixels;  // by colour
    for (std::size_t i = 0; i < p.graphics.size(); ++i) {
        if (p.shown.pixels[i] == p.graphics[i]) continue;  // not a mark's
        ++markPixels[p.shown.pixels[i]];
        ASSERT_EQ(p.shownContrast.pixels[i], p.shown.pixels[i])
            << "pixel " << i % Pc::width << "," << i / Pc::width;
    }
    EXPECT_EQ(markPixels.size(), 2u) << "the cross and the arrow, each in its colour";
}

TEST(Practice, FollowingTheHintPlaysALevelInItsPar) {
    for (const int level : {8, 12, 22}) {
        SCOPED_TRACE("level " + std::to_string(level));
        static const std::map<int, std::string> passwords = {
            {8, "gronfalask"}, {12, "valmoquist"}, {22, "bracklin"}};
        std::vector<std::string> keys = {"p"};
        for (const char c : passwords.at(level)) keys.push_back(std::string(1, c));
        keys.push_back("\r");
        keys.push_back(" ");
        PlayerHost host;
        // The player asks for a hint, then rolls where it points, until the
        // level is done (its password screen).
        int rolls = 0, hints = 0;
        float fewestLives = 5;
        bool started = false, finished = false;
        std::optional<int> par;
        host.player = [&]() -> std::string {
            const Practice* practice = host.practice;
            if (levelOnScreen() != level || hints > 100) {
                finished = started;
                return {};
            }
            started = true;
            fewestLives = std::min(fewestLives, game.lives);
            if (!par) par = practice->par();
            if (!practice->hintShowing()) {
                ++hints;
                return "h";
            }
            if (!practice->hint()) return {};
            ++rolls;
            switch (*practice->hint()) {
                case Up: return up;
                case Down: return down;
                case Left: return left;
                case Right: return right;
            }
            return {};
        };
        playWithPractice(keys, &host);
        EXPECT_TRUE(finished);
        ASSERT_TRUE(par);
        EXPECT_EQ(rolls, *par);
        EXPECT_EQ(fewestLives, 5);
    }
}

// The shortest number of rolls into a goal from each resting cell, worked
// out afresh from the graph the solver searched (rolls that spring a trap or
// never end are no way on): the hint must agree with it everywhere.
std::map<std::pair<int, int>, int> rollsToGoal(const levels::Solution& graph) {
    constexpr int none = std::numeric_limits<int>::max();
    std::map<std::pair<int, int>, int> rolls;
    for (const Cell& c : graph.resting) rolls[{c.column, c.row}] = none;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < graph.resting.size(); ++i) {
            int best = rolls[{graph.resting[i].column, graph.resting[i].row}];
            for (const levels::MoveEnd& end : graph.arrows[i]) {
                if (end.kind == levels::MoveEnd::Goal) best = std::min(best, 1);
                if (end.kind != levels::MoveEnd::Rest) continue;
                const int after = rolls[{end.cell.column, end.cell.row}];
                if (after != none) best = std::min(best, after + 1);
            }
            int& now = rolls[{graph.resting[i].column, graph.resting[i].row}];
            if (best < now) {
                now = best;
                changed = true;
            }
        }
    }
    return rolls;
}

TEST(Practice, TheHintFromEveryRestingCellOfEveryLevelIsAShortestWayOn) {
    levels::GamePc pc(VT3_SOURCE_DATA_DIR);
    for (int level = 1; level <= lastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const fs::path file = fs::path(VT3_SOURCE_DATA_DIR) / (std::to_string(level) + ".lev");
        const auto loaded = pc.load(file, levels::themeOfFile(file));
        ASSERT_TRUE(loaded.ok);
        const levels::Solution graph = levels::solve(loaded.board, loaded.start);
        const auto rolls = rollsToGoal(graph);
        for (const Cell& from : graph.resting) {
            SCOPED_TRACE("from " + levels::cellText(from));
            const int want = rolls.at({from.column, from.row});
            const std::optional<Direction> hint = hintFrom(loaded.board, from);
            if (want == std::numeric_limits<int>::max()) {
                EXPECT_FALSE(hint) << "a hint where no goal can be reached";
                continue;
            }
            // Following the hint from here on reaches a goal in `want` rolls.
            Cell at = from;
            int taken = 0;
            for (; taken <= want; ++taken) {
                const std::optional<Direction> d = hintFrom(loaded.board, at);
                ASSERT_TRUE(d) << "no hint after " << taken << " rolls";
                const levels::MoveEnd end = levels::followMove(loaded.board, at, *d);
                ASSERT_NE(end.kind, levels::MoveEnd::Trap) << "the hint springs a trap";
                ASSERT_NE(end.kind, levels::MoveEnd::Endless);
                if (end.kind == levels::MoveEnd::Goal) break;
                ASSERT_FALSE(end.cell == at) << "the hint leaves the ball where it rests";
                at = end.cell;
            }
            EXPECT_EQ(taken + 1, want);
        }
    }
}

TEST(Practice, FromADeadEndTheHintSaysThereIsNoWayOn) {
    // A level of one roll (down into the goal) whose other roll goes right
    // through a funnel into a pocket it cannot leave.
    TemporaryDir pack("vt3-pack");
    std::string level = std::string(15, '1') + std::string(15, '0') + "\r\n";
    level += "120c00" + std::string(24, '1') + "\r\n";
    for (int row = 2; row <= 4; ++row) level += "10" + std::string(28, '1') + "\r\n";
    level += "13" + std::string(28, '1') + "\r\n";
    for (int row = 6; row < Board::rows; ++row) level += std::string(30, '1') + "\r\n";
    writeFile(pack.path / "1.lev", level);
    const Vt3Run run = runVt3("--practice --levels '" + pack.path.string() + "'",
                              "idle\nkey s\nidle\ncaption\nkey right\nidle\nkey h\nidle\ncaption\n"
                              "key u\nidle\nkey h\nidle\ncaption\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out,
              "caption level 1; rolls 0, par 1\n"
              "caption level 1; rolls 1, par 1; hint: no way on from here: undo or restart\n"
              "caption level 1; rolls 0, par 1; hint: \u2193 down\n");
}

// The title screen with practice on keeps the game's picture of it whole:
// "[G]o to level" stands where the title draws nothing.
TEST(Practice, GoToLevelStandsOffTheTitlesPicture) {
    const auto title = [](bool practiceOn) {
        TemporaryDir home("vt3-title");
        TestHost host;
        game = GameState{};
        Pc pc(host, VT3_SOURCE_DATA_DIR, home.path);
        Pc::setCurrent(&pc);
        std::optional<Practice> practice;
        if (practiceOn) practice.emplace(pc);
        try {
            runStartupLoader();
            showTitleScreen();
        } catch (const std::logic_error&) {
            // The title waits for a key.
        }
        std::pair<std::vector<std::uint8_t>, std::string> shown = {
            {pc.display().graphics, pc.display().graphics + Pc::width * Pc::height},
            pc.screenText()};
        practice.reset();
        Pc::setCurrent(nullptr);
        return shown;
    };
    const auto [plain, plainText] = title(false);
    const auto [aided, aidedText] = title(true);
    EXPECT_EQ(plainText.find("[G]o to level"), std::string::npos);
    EXPECT_NE(aidedText.find("[G]o to level"), std::string::npos);
    int drawn = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == 0) continue;
        ++drawn;
        ASSERT_EQ(aided[i], plain[i]) << "pixel " << i % Pc::width << "," << i / Pc::width;
    }
    EXPECT_GT(drawn, 1000);
}

TEST(ReachedLevels, ReadBackAsWrittenAndDamageIsRefusedWithItsLine) {
    const std::set<int> levels = {1, 2, 8, 12, 22};
    EXPECT_EQ(parseReachedLevels(reachedLevelsText(levels)), levels);
    EXPECT_EQ(parseReachedLevels(reachedLevelsText({1})), std::set<int>{1});
    // A file edited with a modern editor: bare line ends.
    EXPECT_EQ(parseReachedLevels("vt3 reached levels\n5\n"), (std::set<int>{1, 5}));
    struct Damage {
        const char* text;
        const char* why;
    };
    const Damage damages[] = {
        {"", "line 1: the file is empty"},
        {"speed 300\r\n", "line 1: not a file of reached levels"},
        {"vt3 reached levels\r\n8\r\nx\r\n", "line 3: \"x\" is not a level number"},
        {"vt3 reached levels\r\n 8\r\n", "line 2: \" 8\" is not a level number"},
        {"vt3 reached levels\r\n8\r\n\r\n", "line 3: \"\" is not a level number"},
        {"vt3 reached levels\r\n23\r\n", "line 2: there is no level 23"},
        {"vt3 reached levels\r\n1\r\n", "line 2: there is no level 1"},
        {"vt3 reached levels\r\n-4\r\n", "line 2: there is no level -4"},
        {"vt3 reached levels\r\n9\r\n9\r\n", "line 3: level 9 a second time"},
        {"vt3 reached levels\r\n99999999999\r\n", "line 2: \"99999999999\" is not a level number"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.text);
        try {
            parseReachedLevels(d.text);
            ADD_FAILURE() << "damage not found";
        } catch (const ReachedLevelsError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(d.why, 0), 0u) << e.what();
        }
    }
}

TEST(ReachedLevels, ADamagedOrMissingFileShowsLevelOneAndIsWrittenAfresh) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        const char* shown;
    };
    const Case cases[] = {
        {"missing", nullptr, ""},
        {"damaged", "vt3 reached levels\r\n8\r\nbanana\r\n", "reached.dat, line 3:"},
        {"not a file of levels", "\x01\x02\xff", "reached.dat, line 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDir home("vt3-home");
        if (c.file) writeFile(home.path / "reached.dat", c.file);
        // The level select, then the password of level 2 typed.
        const Vt3Run run = runVt3("--practice --home '" + home.path.string() + "'",
                                  "idle\nkey g\nidle\nscreen\nkey esc\nidle\nkey p\nidle\n"
                                  "type dabrosine\nkey enter\nidle\nkey esc\nidle\n");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("Practice: go to a level"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(">1<"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(" 8 "), std::string::npos) << run.out;
        if (*c.shown) {
            EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        }
        EXPECT_EQ(readFile(home.path / "reached.dat"), "vt3 reached levels\r\n2\r\n");
    }
}

TEST(ReachedLevels, APasswordShownAfterALevelIsReachedToo) {
    TemporaryDir home("vt3-home");
    // Level 1 solved (down, right): the password of level 2 is shown.
    const Vt3Run run = runVt3("--practice --home '" + home.path.string() + "'",
                              "idle\nkey s\nidle\nkey down\nidle\nkey right\nrun 3\nidle\n"
                              "key esc\nidle\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(readFile(home.path / "reached.dat"), "vt3 reached levels\r\n2\r\n");
}

TEST(ReachedLevels, WithoutPracticeNoFileIsWrittenAndGDoesNothing) {
    TemporaryDir home("vt3-home");
    const Vt3Run run = runVt3("--home '" + home.path.string() + "'",
                              "idle\nkey g\nidle\nscreen\nkey p\nidle\n"
                              "type dabrosine\nkey enter\nidle\nkey esc\nidle\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("Practice"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[G]o to level"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(home.path / "reached.dat"));
}

}  // namespace
}  // namespace vt3::test
