// The level tool's checks of level files, its pictures and its command line,
// and the shipped levels through it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level_check.h"
#include "levels_fixture.h"
#include "port/solver.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3::levels_test {

// Starts from 19 clean lines and spoils one thing at a time, expecting exactly one problem for
// each. The clean text has neither ball nor goal, so formatProblems judges the form of the lines
// and not whether the level can be played.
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
        // Stops before problems[0] is read from an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.expected;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
    // A line end of LF alone is one the game takes as well.
    std::string lfOnly;
    for (const std::string& line : lines) lfOnly += line + "\n";
    EXPECT_TRUE(levels::formatProblems(lfOnly).empty());
}

// Eighteen lines fail twice over, in the format check and in the game's own loader, so both tags
// are expected. A file that does not exist gets "missing" alone. The vectors are compared whole,
// so an extra tag or another order fails.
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
    // Cells are 10 by 10 pixels from the top left corner, and the middle of the cell is sampled:
    // cell (10,9) is read at pixel (105,95). The board's 30 by 19 cells cover 300 by 190 of the
    // 320 by 200 screen.
    auto pixelOfCell = [&](int column, int row) {
        return screen.at(10 * column + 5, 10 * row + 5);
    };
    // The colour follows the theme given to load, here 3. The two opposite corner cells show that
    // the board is neither shifted nor cut short.
    EXPECT_EQ(pixelOfCell(0, 0), SpriteDir::tileColour(3));
    EXPECT_EQ(pixelOfCell(29, 18), SpriteDir::tileColour(3));
    EXPECT_EQ(pixelOfCell(10, 9), SpriteDir::ballColour);
    EXPECT_EQ(pixelOfCell(11, 9), 0);
}

// Two levels share a theme, so 3 gives 2 and 22 gives 11. A number past the last level, or a name
// that is no number, falls back to theme 1.
TEST(LevelFile, ThemeFollowsTheLevelNumberInTheName) {
    EXPECT_EQ(levels::themeOfFile("x/1.lev"), 1);
    EXPECT_EQ(levels::themeOfFile("x/3.lev"), 2);
    EXPECT_EQ(levels::themeOfFile("22.lev"), 11);
    EXPECT_EQ(levels::themeOfFile("23.lev"), 1);
    EXPECT_EQ(levels::themeOfFile("room.lev"), 1);
}

namespace {

using ToolRun = test::Vt3Run;

// Only the program's path is quoted here; callers quote their own paths, as fixture does.
ToolRun runTool(const std::string& arguments) {
    return test::runCommandLine("'" + std::string(VT3_BINARY_DIR) + "/vt3-levels' " + arguments);
}

std::string fixture(const std::string& name) { return "'" + (fixtures / name).string() + "'"; }

}  // namespace

// Runs the real program on fixture levels with the sprites of a temporary directory, so the
// results do not depend on the shipped data. Exit status 0 means success, 1 a level that fails or
// has no solution, and 2 a wrong command line.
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
    // The name column is as wide as the longest name in the run plus two: trap_crossed.lev has 16
    // characters, so trap_goal.lev with 13 is followed by five spaces. Checking other files
    // together changes the spacing expected here.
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
    // One failing level is enough for status 1, although trap_goal.lev passes on its own.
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
    // Starts as eight zero bytes, so a picture that is absent or too short cannot match the PNG
    // signature.
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    // No command, an unknown command, render without an output file, and a theme above the
    // highest, 11.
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
    // Skips rather than fails when the data directory has no levels.
    if (!fs::exists(data / "1.lev")) GTEST_SKIP() << "no levels in " << data.string() << " yet";
    // One GamePc loads every level in turn, the sprites being those of the data directory.
    levels::GamePc pc(data);
    std::vector<levels::LevelReport> reports;
    for (int level = 1; level <= lastLevel; ++level) {
        reports.push_back(levels::checkLevel(pc, std::to_string(level),
                                             data / (std::to_string(level) + ".lev"),
                                             themeOfLevel(static_cast<float>(level))));
    }
    // The table is made once all levels are checked, so a failure on any of them prints the
    // figures of the whole set.
    std::ostringstream table;
    levels::printReports(table, reports);
    for (const levels::LevelReport& r : reports) {
        EXPECT_TRUE(r.ok()) << table.str();
        EXPECT_TRUE(r.solution.solved) << "level " << r.name;
    }
}

}  // namespace vt3::levels_test
