// The shipped levels: exact file format, one ball, enclosed, solvable without
// a trap, and the learning curve the game promises from level 1 to 22.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The solver and level checks are the level tool's; levels_test.cpp builds
// their sources into this test binary, so only the headers are needed here.
#include "level_check.h"
#include "port/solver.h"
#include "run_vt3.h"

namespace vt3::levels_data_test {

namespace fs = std::filesystem;
using levels::Cell;

namespace {

constexpr int levelCount = 22;
const fs::path dataDir = fs::path(VT3_SOURCE_DATA_DIR);

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path levelFile(int level) { return dataDir / (std::to_string(level) + ".lev"); }

// Every level checked once for the whole suite: loading through the game's
// own loader is the slow part.
struct Checked {
    std::vector<levels::LevelReport> reports;
    std::vector<std::string> bytes;
};

const Checked& checked() {
    static const Checked all = [] {
        Checked c;
        levels::GamePc pc(dataDir);
        for (int level = 1; level <= levelCount; ++level) {
            const fs::path file = levelFile(level);
            c.reports.push_back(
                levels::checkLevel(pc, std::to_string(level), file, levels::themeOfFile(file)));
            c.bytes.push_back(readBytes(file));
        }
        return c;
    }();
    return all;
}

const levels::LevelReport& report(int level) { return checked().reports.at(level - 1); }

int moves(int level) {
    const levels::LevelReport& r = report(level);
    return r.solution.solved ? static_cast<int>(r.solution.moves.size()) : -1;
}

bool onBorder(int column, int row) {
    return column == 0 || row == 0 || column == Board::columns - 1 || row == Board::rows - 1;
}

}  // namespace

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, FileIsNineteenLinesOfThirtyCellCodesWithCrLf) {
    const int level = GetParam();
    const std::string& bytes = checked().bytes.at(level - 1);
    ASSERT_EQ(bytes.size(), 19u * 32u) << "level " << level;
    int balls = 0;
    for (int row = 0; row < 19; ++row) {
        const std::string line = bytes.substr(row * 32, 32);
        EXPECT_EQ(line.substr(30), "\r\n") << "level " << level << " line " << row + 1;
        for (int column = 0; column < 30; ++column) {
            const char c = line[column];
            EXPECT_TRUE((c >= '0' && c <= '9') || c == 'a' || c == 'b' || c == 'c')
                << "level " << level << " line " << row + 1 << " column " << column + 1 << ": '"
                << c << "'";
            if (c == '2') ++balls;
        }
    }
    EXPECT_EQ(balls, 1) << "level " << level;
    EXPECT_TRUE(levels::formatProblems(bytes).empty()) << "level " << level;
}

TEST_P(ShippedLevel, LoadsSolvableEnclosedAndWithoutEndlessMoves) {
    const int level = GetParam();
    const levels::LevelReport& r = report(level);
    for (const std::string& p : r.problems) ADD_FAILURE() << "level " << level << ": " << p;
    ASSERT_TRUE(r.loaded && r.hasBall) << "level " << level;
    EXPECT_TRUE(r.solution.solved) << "level " << level;
    EXPECT_TRUE(r.solution.edgeStops.empty()) << "level " << level;
    EXPECT_TRUE(r.solution.endless.empty()) << "level " << level;
}

// Enclosed by walls, not merely by the edge: nothing but walls separates the
// ball's cell from the border cells, whatever the cells' directions.
TEST_P(ShippedLevel, WallsShutTheBallAwayFromTheBoardsBorder) {
    const int level = GetParam();
    const levels::LevelReport& r = report(level);
    ASSERT_TRUE(r.hasBall);
    std::vector<Cell> open{r.start};
    std::set<std::pair<int, int>> seen{{r.start.column, r.start.row}};
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        ASSERT_FALSE(onBorder(c.column, c.row))
            << "level " << level << " open to the border at (" << c.column << "," << c.row << ")";
        const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& s : steps) {
            const int x = c.column + s[0];
            const int y = c.row + s[1];
            if (!Board::inPlayArea(x, y) || r.board.at(x, y) == Wall) continue;
            if (seen.insert({x, y}).second) open.push_back({x, y});
        }
    }
}

// The status line is printed over the right half of the top row.
TEST_P(ShippedLevel, StatusLineCellsAreEmpty) {
    const int level = GetParam();
    const levels::LevelReport& r = report(level);
    ASSERT_TRUE(r.loaded);
    for (int column = 15; column < Board::columns; ++column) {
        EXPECT_EQ(r.board.at(column, 0), Empty) << "level " << level << " column " << column;
    }
}

// Traps are never needed: seeing them as empty cells gives no shorter way,
// so the shortest way that a player plans from what is drawn is safe.
TEST_P(ShippedLevel, TrapsAreNeverNeeded) {
    const int level = GetParam();
    const levels::LevelReport& r = report(level);
    ASSERT_TRUE(r.solution.solved);
    Board drawn = r.board;
    int traps = 0;
    for (int y = 0; y < Board::rows; ++y) {
        for (int x = 0; x < Board::columns; ++x) {
            if (drawn.at(x, y) == HiddenTrap) {
                drawn.at(x, y) = Empty;
                ++traps;
            }
        }
    }
    if (traps == 0) return;
    const levels::Solution asDrawn = levels::solve(drawn, r.start);
    ASSERT_TRUE(asDrawn.solved);
    EXPECT_EQ(asDrawn.moves.size(), r.solution.moves.size()) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevel, ::testing::Range(1, levelCount + 1));

TEST(ShippedLevels, DifficultyRisesAsPromised) {
    const int first = moves(1);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 3);
    for (int level = 5; level <= levelCount; ++level)
        EXPECT_GE(moves(level), 6) << "level " << level;
    for (int level = 12; level <= levelCount; ++level)
        EXPECT_GE(moves(level), 12) << "level " << level;
    EXPECT_GE(moves(levelCount), 20);
    // Each half of the game is harder than the one before on the whole.
    int early = 0, late = 0;
    for (int level = 1; level <= 11; ++level) early += moves(level);
    for (int level = 12; level <= levelCount; ++level) late += moves(level);
    EXPECT_GT(late, early);
}

// The way gets harder to find too, measured by the level tool's random
// player: the last five levels are among the ten hardest, the last among the
// three hardest, and no level after the lessons of 1 to 8 is easier than one
// of them.
TEST(ShippedLevels, FeltDifficultyRisesAsPromised) {
    std::vector<double> presses(levelCount + 1, 0);
    for (int level = 1; level <= levelCount; ++level) {
        const levels::Difficulty& d = report(level).difficulty;
        ASSERT_TRUE(d.known) << "level " << level;
        presses[level] = d.expectedPresses;
    }
    auto rank = [&](int level) {
        int harder = 0;
        for (int other = 1; other <= levelCount; ++other) {
            if (presses[other] > presses[level]) ++harder;
        }
        return harder + 1;
    };
    for (int level = 18; level <= levelCount; ++level)
        EXPECT_LE(rank(level), 10) << "level " << level << ": " << presses[level] << " presses";
    EXPECT_LE(rank(levelCount), 3) << presses[levelCount] << " presses";
    int hardestLesson = 1;
    for (int level = 2; level <= 8; ++level) {
        if (presses[level] > presses[hardestLesson]) hardestLesson = level;
    }
    for (int level = 9; level <= levelCount; ++level)
        EXPECT_GE(presses[level], presses[hardestLesson])
            << "level " << level << " is easier than lesson " << hardestLesson;
}

TEST(ShippedLevels, EveryKindOfCellIsMetByLevelEight) {
    std::set<int> met;
    bool portalChain = false;  // three portals: the row-order rule makes a one-way chain
    for (int level = 1; level <= 8; ++level) {
        const levels::LevelReport& r = report(level);
        ASSERT_TRUE(r.loaded) << "level " << level;
        int portals = 0;
        for (int y = 0; y < Board::rows; ++y) {
            for (int x = 0; x < Board::columns; ++x) {
                met.insert(r.board.at(x, y));
                if (r.board.at(x, y) == Portal) ++portals;
            }
        }
        portalChain = portalChain || portals >= 3;
    }
    for (TileCode code : {Wall, GoalUp, HiddenTrap, GoalDown, GoalLeft, GoalRight, Portal, FunnelUp,
                          FunnelDown, FunnelLeft, FunnelRight}) {
        EXPECT_TRUE(met.count(code))
            << "cell code " << static_cast<int>(code) << " first appears after level 8";
    }
    EXPECT_TRUE(portalChain);
}

// Level 1 is the arrows and a goal, nothing more.
TEST(ShippedLevels, LevelOneHasOnlyWallsAndOneGoal) {
    const levels::LevelReport& r = report(1);
    ASSERT_TRUE(r.loaded);
    int goals = 0;
    for (int y = 0; y < Board::rows; ++y) {
        for (int x = 0; x < Board::columns; ++x) {
            const TileCode c = r.board.at(x, y);
            EXPECT_TRUE(c == Empty || c == Wall || c == BallStart || c == GoalLeft)
                << "(" << x << "," << y << ")";
            if (c == GoalLeft) ++goals;
        }
    }
    EXPECT_EQ(goals, 1);
}

}  // namespace vt3::levels_data_test

namespace vt3::test {
namespace {

// docs/levels-check.txt is what `vt3-levels check data` prints for the
// shipped levels: the table, the traps and the solutions, kept up to date.
TEST(ShippedLevelsReport, MatchesTheLevelTool) {
    const Vt3Run run = runCommandLine("cd '" + std::string(VT3_SOURCE_DATA_DIR) + "/..' && '" +
                                      std::string(VT3_BINARY_DIR) + "/vt3-levels' check data");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, readFile(std::filesystem::path(VT3_SOURCE_DATA_DIR) / ".." / "docs" /
                                "levels-check.txt"))
        << "run `vt3-levels check data > docs/levels-check.txt` from the source tree";
}

}  // namespace
}  // namespace vt3::test
