// The level tool: its solver on small levels that each show one rule of the
// ball, its checks of level files, and the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The tool's library parts, built into the tests here (the tool's main()
// stays out).
#include "level_check.h"
#include "port/solver.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3::levels_test {

namespace fs = std::filesystem;
using levels::Cell;
using levels::MoveEnd;

namespace {

const fs::path fixtures = fs::path(VT3_TESTS_DIR) / "fixtures" / "levels";

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A game directory with plain one-colour sprites, a blank title map and a
// speed file: all the start-up loader needs, without the shipped pictures.
// The colours tell the pictures apart on the screen.
struct SpriteDir {
    vt3::TemporaryDir scratch{"vt3-levels-test"};
    fs::path path = scratch.path;
    static constexpr int ballColour = 40;
    static constexpr int tileColour(int theme) { return 100 + theme; }

    SpriteDir() {
        const char* names[] = {"goall",   "goalr",   "goalu",   "goald",  "portal",
                               "funnelu", "funneld", "funnell", "funnelr"};
        sprite("ball", ballColour);
        int colour = 41;
        for (const char* name : names) sprite(name, colour++);
        for (int theme = 1; theme <= 11; ++theme) sprite(std::to_string(theme), tileColour(theme));
        std::string map;
        for (int row = 0; row < 12; ++row) map += std::string(31, '0') + "\r\n";
        writeBytes(path / "screen.gfx", map);
        writeBytes(path / "speed.dat", " 0\r\n");
    }
    void sprite(const std::string& name, int colour) const {
        char field[4];
        std::snprintf(field, sizeof field, "%03d", colour);
        std::string line;
        for (int i = 0; i < 10; ++i) line += field;
        std::string text;
        for (int i = 0; i < 10; ++i) text += line + "\r\n";
        writeBytes(path / (name + ".gfx"), text);
    }
};

std::string rowText(const Board& board, int row) {
    static const char codes[] = "0123456789abc";
    std::string text;
    for (int column = 0; column < Board::columns; ++column) text += codes[board.at(column, row)];
    return text;
}

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

class LevelsTest : public ::testing::Test {
protected:
    SpriteDir sprites;
    levels::GamePc pc{sprites.path};

    levels::LevelReport check(const std::string& name) {
        return levels::checkLevel(pc, name, fixtures / name, 1);
    }
    // The board and start as the game reads the fixture.
    levels::GamePc::Loaded load(const std::string& name) {
        levels::GamePc::Loaded loaded = pc.load(fixtures / name, 1);
        EXPECT_TRUE(loaded.ok) << name << ": " << loaded.error;
        return loaded;
    }
};

void expectEnd(const MoveEnd& end, MoveEnd::Kind kind, Cell cell) {
    EXPECT_EQ(end.kind, kind);
    EXPECT_EQ(end.cell, cell) << "at " << levels::cellText(end.cell) << ", expected "
                              << levels::cellText(cell);
}

}  // namespace

TEST_F(LevelsTest, EachGoalTakesTheBallFromOneSideOnly) {
    const auto room = load("room.lev");
    ASSERT_EQ(room.start, (Cell{10, 9}));
    struct Case {
        TileCode goal;
        Direction takes;  // the one direction of a ball it takes
    };
    const Case cases[] = {{GoalUp, Down}, {GoalDown, Up}, {GoalLeft, Right}, {GoalRight, Left}};
    for (const Case& c : cases) {
        for (Direction d : {Up, Down, Left, Right}) {
            SCOPED_TRACE("goal " + std::to_string(c.goal) + ", ball going " +
                         levels::directionName(d));
            // The goal three cells away in the ball's way.
            Board board = room.board;
            const Cell goal{10 + 3 * columnStep(d), 9 + 3 * rowStep(d)};
            board.at(goal.column, goal.row) = c.goal;
            const MoveEnd end = levels::followMove(board, room.start, d);
            if (d == c.takes) {
                expectEnd(end, MoveEnd::Goal, goal);
            } else {
                expectEnd(end, MoveEnd::Rest, {goal.column - columnStep(d), goal.row - rowStep(d)});
            }
        }
    }
}

TEST_F(LevelsTest, RollingAcrossATrapSpringsIt) {
    const auto level = load("trap_crossed.lev");
    expectEnd(levels::followMove(level.board, level.start, Right), MoveEnd::Trap, {5, 9});

    const levels::LevelReport report = check("trap_crossed.lev");
    EXPECT_TRUE(report.ok()) << report.problems.front();
    EXPECT_EQ(report.solution.traps, (std::vector<Cell>{{5, 9}}));
    // The shortest way that springs nothing goes round the trap.
    EXPECT_EQ(levels::movesText(report.solution.moves), "down right up");
    // Played back move by move, the solution ends in the goal and nowhere else.
    Cell at = level.start;
    for (std::size_t i = 0; i < report.solution.moves.size(); ++i) {
        const MoveEnd end = levels::followMove(level.board, at, report.solution.moves[i]);
        ASSERT_EQ(end.kind, i + 1 < report.solution.moves.size() ? MoveEnd::Rest : MoveEnd::Goal);
        at = end.cell;
    }
    EXPECT_EQ(at, (Cell{28, 8}));
}

TEST_F(LevelsTest, ATrapRestedOnSpringsOnlyWhenTheBallRollsOn) {
    const auto level = load("trap_rest.lev");
    // The wall after the trap stops the ball on it: nothing sprung yet.
    const MoveEnd onTrap = levels::followMove(level.board, level.start, Right);
    expectEnd(onTrap, MoveEnd::Rest, {8, 9});
    ASSERT_EQ(level.board.at(8, 9), HiddenTrap);
    // Sent sideways into a wall it stays and is safe; rolling on springs it.
    expectEnd(levels::followMove(level.board, onTrap.cell, Up), MoveEnd::Rest, {8, 9});
    expectEnd(levels::followMove(level.board, onTrap.cell, Right), MoveEnd::Rest, {8, 9});
    expectEnd(levels::followMove(level.board, onTrap.cell, Down), MoveEnd::Trap, {8, 9});
    expectEnd(levels::followMove(level.board, onTrap.cell, Left), MoveEnd::Trap, {8, 9});
    const levels::LevelReport report = check("trap_rest.lev");
    EXPECT_EQ(report.solution.traps, (std::vector<Cell>{{8, 9}}));
    EXPECT_EQ(report.solution.restingCells,
              3);  // the start, the trap, the wall's end of the corridor
}

TEST_F(LevelsTest, LeavingATrapStraightIntoAGoalSpringsNothing) {
    const levels::LevelReport report = check("trap_goal.lev");
    ASSERT_TRUE(report.ok()) << report.problems.front();
    EXPECT_EQ(report.solution.moves, (std::vector<Direction>{Right}));
    EXPECT_EQ(report.solution.goal, (Cell{9, 9}));
    EXPECT_TRUE(report.solution.traps.empty());
}

TEST_F(LevelsTest, PortalsLeadToTheLastOtherPortalInReadingOrder) {
    const auto level = load("portals_three.lev");
    // Portals (6,3), (15,9), (10,15): the first and the second lead to the
    // third, the third to the second; the ball rolls on in its direction.
    expectEnd(levels::followMove(level.board, level.start, Right), MoveEnd::Rest, {28, 15});
    expectEnd(levels::followMove(level.board, {28, 15}, Left), MoveEnd::Rest, {1, 9});
    expectEnd(levels::followMove(level.board, {1, 9}, Right), MoveEnd::Rest, {28, 15});
}

TEST_F(LevelsTest, ASinglePortalLetsTheBallOutOfItself) {
    const auto level = load("portal_one.lev");
    const BallStep jump = ballStep(level.board, {9, 9}, Right);
    ASSERT_EQ(jump.kind, BallStep::Jump);
    EXPECT_EQ(jump.exit, (Cell{10, 9}));
    // The wall after the portal stops the ball on it; it can roll off again.
    expectEnd(levels::followMove(level.board, level.start, Right), MoveEnd::Rest, {10, 9});
    expectEnd(levels::followMove(level.board, {10, 9}, Left), MoveEnd::Rest, {1, 9});
}

TEST_F(LevelsTest, APortalLoopIsAMoveThatNeverEnds) {
    const auto level = load("portal_loop.lev");
    // Into (5,3), out at the last portal (11,9), whose neighbour (10,9) leads back to it.
    expectEnd(levels::followMove(level.board, level.start, Left), MoveEnd::Endless, {11, 9});
    const levels::LevelReport report = check("portal_loop.lev");
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.tags, (std::vector<std::string>{"endless"}));
    EXPECT_TRUE(mentions(report.problems, "from (8,3) going left")) << report.problems.front();
    EXPECT_EQ(report.solution.moves, (std::vector<Direction>{Right}));  // the way that does end
}

TEST_F(LevelsTest, AFunnelColumnLetsTheBallThroughOneWayOnly) {
    const auto level = load("funnels.lev");
    expectEnd(levels::followMove(level.board, level.start, Up), MoveEnd::Rest, {10, 4});
    expectEnd(levels::followMove(level.board, {10, 4}, Down), MoveEnd::Rest, {10, 9});
    const BallStep outOfFunnel = ballStep(level.board, {10, 11}, Up);
    EXPECT_EQ(outOfFunnel.kind, BallStep::Roll);
    EXPECT_TRUE(outOfFunnel.funnelTone);
}

TEST_F(LevelsTest, CheckFailsALevelWhoseBallReachesTheEdge) {
    const levels::LevelReport report = check("edge.lev");
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.tags, (std::vector<std::string>{"edge"}));
    EXPECT_TRUE(mentions(report.problems, "edge of the board at (29,9)"))
        << report.problems.front();
    EXPECT_TRUE(report.solution.solved);
}

TEST_F(LevelsTest, CheckFailsAnUnsolvableLevel) {
    const levels::LevelReport report = check("unsolvable.lev");
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.tags, (std::vector<std::string>{"unsolvable"}));
    EXPECT_FALSE(report.solution.solved);
    EXPECT_EQ(report.solution.restingCells, 3);
}

TEST_F(LevelsTest, LeadingBlanksAndACommaAreReportedAndReadAsTheGameReadsThem) {
    const levels::LevelReport report = check("format.lev");
    ASSERT_TRUE(report.loaded);
    EXPECT_TRUE(mentions(report.problems, "line 5: starts with 2 blank(s)"));
    EXPECT_TRUE(mentions(report.problems, "line 8: comma at column 16"));
    const std::string wall(30, '1');
    const std::string side = "1" + std::string(28, '0') + "1";
    // Line 5 lost its two blanks: everything moved two columns left.
    EXPECT_EQ(rowText(report.board, 4), "0008" + std::string(23, '0') + "100");
    // The comma cut line 8 in two rows; the file's last line is not read.
    EXPECT_EQ(rowText(report.board, 7), "1" + std::string(29, '0'));
    EXPECT_EQ(rowText(report.board, 8), std::string(14, '0') + "1" + std::string(15, '0'));
    EXPECT_EQ(rowText(report.board, 9), side);
    EXPECT_EQ(rowText(report.board, 18), side);
    EXPECT_EQ(rowText(report.board, 0), wall);
    // Without its bottom wall the board lets the ball out.
    EXPECT_TRUE(mentions(report.problems, "edge of the board at (3,18)"));
}

TEST_F(LevelsTest, OfTwoBallStartsTheLaterIsUsed) {
    const levels::LevelReport report = check("two_balls.lev");
    EXPECT_EQ(report.tags, (std::vector<std::string>{"balls"}));
    EXPECT_EQ(report.start, (Cell{20, 12}));
    EXPECT_TRUE(mentions(report.problems, "(5,4) (20,12)"));
    EXPECT_EQ(report.solution.moves, (std::vector<Direction>{Up}));
}

// random_player.lev: a corridor with the goal at its left end (1,9) and the
// start S (4,9) in it. Under S a down-funnel drops into a pit it never leaves.
// From the corridor's right end B (9,9) the ball goes up onto a trap D (9,7),
// beside a goal open to it, or down to F (9,10), and from F right to G (10,10).
// With x the start's expected presses and each useful arrow equally likely:
//   D = 1 + (0 + x) / 2                  left into the goal, down springs the trap
//   G = 1 + F,  F = 1 + (D + G) / 2      so F = 3 + D
//   B = 1 + (0 + D + F) / 3
//   x = 1 + (0 + B + x) / 3              up does nothing; down: the pit, back to S
// gives x = 17/5. Without the trap D's down goes to F and x = 25/6; with a
// wall for the funnel S has no dead end to fall into and x = 14/5.
TEST_F(LevelsTest, TheRandomPlayersPressesAreSolvedExactly) {
    const auto level = load("random_player.lev");
    struct Case {
        const char* what;
        Cell changed;
        TileCode to;
        double presses;
        std::vector<Cell> deadEnds;
        std::size_t losingMoves;
    };
    const std::vector<Cell> pit{{1, 11}, {4, 11}, {8, 11}};
    const Case cases[] = {
        {"as drawn", {9, 7}, HiddenTrap, 17.0 / 5, pit, 1},
        {"no trap", {9, 7}, Empty, 25.0 / 6, pit, 1},
        {"no funnel", {4, 10}, Wall, 14.0 / 5, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board = level.board;
        board.at(c.changed.column, c.changed.row) = c.to;
        const levels::Difficulty d = levels::measureDifficulty(levels::solve(board, level.start));
        ASSERT_TRUE(d.known);
        EXPECT_NEAR(d.expectedPresses, c.presses, 1e-12);
        EXPECT_EQ(d.deadEnds, c.deadEnds);
        ASSERT_EQ(d.losingMoves.size(), c.losingMoves);
        if (c.losingMoves > 0) {
            EXPECT_EQ(d.losingMoves[0].from, level.start);
            EXPECT_EQ(d.losingMoves[0].direction, Down);
            EXPECT_EQ(d.losingMoves[0].at, (Cell{4, 11}));
        }
    }
    // An unsolvable level has no such figure.
    EXPECT_FALSE(check("unsolvable.lev").difficulty.known);
}

TEST(LevelFormat, ProblemsThatChangeWhatTheGameReads) {
    const std::string clean = "1" + std::string(28, '0') + "1";
    struct Case {
        int line;  // 0-based line to replace; -1: drop the last line
        std::string text;
        std::string expected;  // part of the one problem reported
    };
    const Case cases[] = {
        {3, "1" + std::string(10, '0') + "A" + std::string(17, '0') + "1",
         "line 4: 'A' at column 12 is upper case"},
        {3, "1" + std::string(10, '0') + "C" + std::string(17, '0') + "1",
         "'C' at column 12 is upper case"},
        {6, "\"" + clean.substr(1), "line 7: starts with a double quote"},
        {2, "\t" + clean.substr(1), "line 3: starts with 1 blank(s) or tab(s)"},
        {5, clean.substr(0, 12), "line 6: only 12 characters: columns 13 to 30 read as Empty"},
        {4, "1" + std::string(5, '0') + "#" + std::string(22, '0') + "1",
         "line 5: '#' at column 7 is no cell code"},
        {4, "1" + std::string(5, '0') + " " + std::string(22, '0') + "1",
         "line 5: blank at column 7 is no cell code"},
        {9, clean.substr(0, 20) + "," + clean.substr(20), "line 10: comma at column 21"},
        {-1, "", "the file has 18 lines"},
    };
    std::vector<std::string> lines(19, clean);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_TRUE(levels::formatProblems(text).empty());
    for (const Case& c : cases) {
        std::vector<std::string> changed = lines;
        if (c.line < 0) {
            changed.pop_back();
        } else {
            changed[static_cast<std::size_t>(c.line)] = c.text;
        }
        std::string bytes;
        for (const std::string& line : changed) bytes += line + "\r\n";
        const std::vector<std::string> problems = levels::formatProblems(bytes);
        ASSERT_EQ(problems.size(), 1u) << c.expected;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
    // A line end of LF alone is one the game takes as well.
    std::string lfOnly;
    for (const std::string& line : lines) lfOnly += line + "\n";
    EXPECT_TRUE(levels::formatProblems(lfOnly).empty());
}

TEST_F(LevelsTest, AFileTheGameCannotReadIsReported) {
    const fs::path shortFile = sprites.path / "short.lev";
    std::string text;
    for (int i = 0; i < 18; ++i) text += "1" + std::string(28, '0') + "1\r\n";
    writeBytes(shortFile, text);
    const levels::LevelReport report = levels::checkLevel(pc, "short", shortFile, 1);
    EXPECT_EQ(report.tags, (std::vector<std::string>{"format", "unreadable"}));
    EXPECT_TRUE(mentions(report.problems, "Input past end of file"));

    const levels::LevelReport missing =
        levels::checkLevel(pc, "none", sprites.path / "none.lev", 1);
    EXPECT_EQ(missing.tags, (std::vector<std::string>{"missing"}));
}

TEST_F(LevelsTest, TheScreenShowsTheLevelAsTheGameDrawsIt) {
    ASSERT_TRUE(pc.load(fixtures / "room.lev", 3).ok);
    const Picture screen = pc.screen();
    ASSERT_EQ(screen.width, 320);
    ASSERT_EQ(screen.height, 200);
    auto pixelOfCell = [&](int column, int row) {
        return screen.at(10 * column + 5, 10 * row + 5);
    };
    EXPECT_EQ(pixelOfCell(0, 0), SpriteDir::tileColour(3));
    EXPECT_EQ(pixelOfCell(29, 18), SpriteDir::tileColour(3));
    EXPECT_EQ(pixelOfCell(10, 9), SpriteDir::ballColour);
    EXPECT_EQ(pixelOfCell(11, 9), 0);
}

TEST(LevelFile, ThemeFollowsTheLevelNumberInTheName) {
    EXPECT_EQ(levels::themeOfFile("x/1.lev"), 1);
    EXPECT_EQ(levels::themeOfFile("x/3.lev"), 2);
    EXPECT_EQ(levels::themeOfFile("22.lev"), 11);
    EXPECT_EQ(levels::themeOfFile("23.lev"), 1);
    EXPECT_EQ(levels::themeOfFile("room.lev"), 1);
}

namespace {

using ToolRun = test::Vt3Run;

ToolRun runTool(const std::string& arguments) {
    return test::runCommandLine("'" + std::string(VT3_BINARY_DIR) + "/vt3-levels' " + arguments);
}

std::string fixture(const std::string& name) { return "'" + (fixtures / name).string() + "'"; }

}  // namespace

TEST(LevelTool, CommandLine) {
    const SpriteDir sprites;
    const std::string data = "--data '" + sprites.path.string() + "' ";

    const ToolRun solved = runTool(data + "solve " + fixture("trap_crossed.lev"));
    EXPECT_EQ(solved.status, 0);
    EXPECT_EQ(solved.out, "down right up\n");

    const ToolRun unsolvable = runTool(data + "solve " + fixture("unsolvable.lev"));
    EXPECT_EQ(unsolvable.status, 1);
    EXPECT_NE(unsolvable.out.find("no solution"), std::string::npos);

    const ToolRun good =
        runTool(data + "check " + fixture("trap_goal.lev") + " " + fixture("trap_crossed.lev"));
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_NE(good.out.find("\ntrap_goal.lev     OK          1        2      0     0       0  "
                            "        2  -\n"),
              std::string::npos)
        << good.out;
    const ToolRun figures = runTool(data + "check " + fixture("random_player.lev"));
    EXPECT_EQ(figures.status, 0) << figures.out;
    EXPECT_NE(figures.out.find("\nrandom_player.lev  OK          1        8      1     3       1  "
                               "        3  -\n"),
              std::string::npos)
        << figures.out;
    EXPECT_NE(figures.out.find("\n  dead ends: (1,11) (4,11) (8,11)\n"
                               "  moves that lose the level: (4,9) down\n"),
              std::string::npos)
        << figures.out;

    const ToolRun bad =
        runTool(data + "check " + fixture("trap_goal.lev") + " " + fixture("edge.lev"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("\nedge.lev       FAIL        1       10      0     8       4  "
                           "        4  edge\n"),
              std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("the ball reaches the edge of the board at (29,9)"), std::string::npos)
        << bad.out;

    const fs::path png = sprites.path / "room.png";
    const ToolRun render =
        runTool(data + "render " + fixture("room.lev") + " '" + png.string() + "' --theme 2");
    EXPECT_EQ(render.status, 0) << render.out;
    std::ifstream in(png, std::ios::binary);
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    EXPECT_EQ(runTool("").status, 2);
    EXPECT_EQ(runTool("frobnicate").status, 2);
    EXPECT_EQ(runTool(data + "render " + fixture("room.lev")).status, 2);
    EXPECT_EQ(runTool(data + "render " + fixture("room.lev") + " x.png --theme 12").status, 2);
    const ToolRun help = runTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("check [DIR]"), std::string::npos);
}

TEST(ShippedLevels, EveryLevelIsEnclosedAndSolvable) {
    const fs::path data = VT3_SOURCE_DATA_DIR;
    if (!fs::exists(data / "1.lev")) GTEST_SKIP() << "no levels in " << data.string() << " yet";
    levels::GamePc pc(data);
    std::vector<levels::LevelReport> reports;
    for (int level = 1; level <= lastLevel; ++level) {
        reports.push_back(levels::checkLevel(pc, std::to_string(level),
                                             data / (std::to_string(level) + ".lev"),
                                             themeOfLevel(static_cast<float>(level))));
    }
    std::ostringstream table;
    levels::printReports(table, reports);
    for (const levels::LevelReport& r : reports) {
        EXPECT_TRUE(r.ok()) << table.str();
        EXPECT_TRUE(r.solution.solved) << "level " << r.name;
    }
}

}  // namespace vt3::levels_test
