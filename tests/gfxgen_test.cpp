// The sprite generator and the shipped content: the art in tools/art makes
// exactly the .gfx files in data/, and the hand-written data files fit the
// game's screens.
#include "../tools/gfxgen/gfxgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run/temporary_dir.h"

namespace vt3 {
namespace {

namespace fs = std::filesystem;

const fs::path artDir = fs::path(VT3_TOOLS_DIR) / "art";
const fs::path dataDir = VT3_SOURCE_DATA_DIR;

std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The pixels of a sprite file, as the game plots them (fields of three digits).
std::array<std::array<int, 10>, 10> spritePixels(const std::string& name) {
    std::vector<std::string> lines = splitCrLf(gfxgen::readWholeFile(dataDir / name));
    std::array<std::array<int, 10>, 10> pixels{};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) pixels[y][x] = std::stoi(lines.at(y).substr(3 * x, 3));
    return pixels;
}

TEST(GfxGen, ArtFolderMakesExactlyTheShippedFiles) {
    const vt3::TemporaryDir out{"vt3-gfxgen"};
    std::vector<std::string> written = gfxgen::generateAll(artDir, out.path);
    std::set<std::string> made(written.begin(), written.end());

    // Every picture the game opens is made by the generator...
    const std::vector<std::string> needed = {
        "ball.gfx",    "goall.gfx",   "goalr.gfx",   "goalu.gfx",   "goald.gfx",  "portal.gfx",
        "funnelu.gfx", "funneld.gfx", "funnell.gfx", "funnelr.gfx", "screen.gfx", "1.gfx",
        "2.gfx",       "3.gfx",       "4.gfx",       "5.gfx",       "6.gfx",      "7.gfx",
        "8.gfx",       "9.gfx",       "10.gfx",      "11.gfx"};
    for (const std::string& name : needed) EXPECT_TRUE(made.count(name)) << name << " has no art";

    // ...and no .gfx in data/ is edited by hand, apart from the art.
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().extension() == ".gfx") {
            EXPECT_TRUE(made.count(entry.path().filename().string()))
                << entry.path().filename() << " is in data/ but no art makes it";
        }
    }

    for (const std::string& name : written) {
        ASSERT_TRUE(fs::exists(dataDir / name)) << name << " is missing from data/";
        EXPECT_EQ(gfxgen::readWholeFile(out.path / name), gfxgen::readWholeFile(dataDir / name))
            << name << " in data/ differs from what its art makes; run vt3-gfxgen tools/art data";
    }
}

TEST(GfxGen, SpriteIsTenLinesOfTenThreeDigitFields) {
    std::string text = "sprite t.gfx\nkey . 0\nkey a 7\nkey b 255\ngrid\n";
    text += "ab........\n";
    for (int i = 0; i < 9; ++i) text += "..........\n";
    std::string bytes = gfxgen::renderArt(gfxgen::parseArt(text, "t"));
    std::vector<std::string> lines = splitCrLf(bytes);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "007255000000000000000000000000");
    EXPECT_EQ(lines[9], std::string(30, '0'));
    EXPECT_EQ(bytes.size(), 10u * 32u);  // 30 characters and CR LF a line
}

TEST(GfxGen, TitleMapIsTwelveLinesOfThirtyOneDigits) {
    std::string text = "titlemap s.gfx\nkey . 0\nkey # 1\nkey o 2\ngrid\n";
    text += "#o" + std::string(29, '.') + "\n";
    for (int i = 0; i < 11; ++i) text += std::string(31, '#') + "\n";
    std::vector<std::string> lines = splitCrLf(gfxgen::renderArt(gfxgen::parseArt(text, "s")));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "12" + std::string(29, '0'));
    EXPECT_EQ(lines[11], std::string(31, '1'));
}

TEST(GfxGen, RejectsBrokenArt) {
    const std::string rows10 = [] {
        std::string rows;
        for (int i = 0; i < 10; ++i) rows += "..........\n";
        return rows;
    }();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no kind line", "key . 0\ngrid\n" + rows10},
        {"character without a key",
         "sprite t.gfx\nkey . 0\ngrid\nx.........\n" + rows10.substr(11)},
        {"short row", "sprite t.gfx\nkey . 0\ngrid\n.........\n" + rows10.substr(11)},
        {"nine rows", "sprite t.gfx\nkey . 0\ngrid\n" + rows10.substr(11)},
        {"colour above 255", "sprite t.gfx\nkey . 256\ngrid\n" + rows10},
        {"map code above 9", "titlemap s.gfx\nkey . 10\ngrid\n"},
        {"key given twice", "sprite t.gfx\nkey . 0\nkey . 1\ngrid\n" + rows10},
        {"text after the picture", "sprite t.gfx\nkey . 0\ngrid\n" + rows10 + "..........\n"},
    };
    for (const auto& [what, text] : cases)
        EXPECT_THROW(gfxgen::parseArt(text, "t"), std::runtime_error) << what;
}

// Where a ball lies in a goal or on an exit portal it is drawn over that
// sprite by exclusive-or; it keeps its own colours only where the sprite
// below is colour 0.
TEST(GfxGen, BallShowsInItsOwnColoursInGoalsAndPortal) {
    auto ball = spritePixels("ball.gfx");
    for (const char* name : {"goall.gfx", "goalr.gfx", "goalu.gfx", "goald.gfx", "portal.gfx"}) {
        auto under = spritePixels(name);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                if (ball[y][x] != 0) {
                    EXPECT_EQ(under[y][x], 0) << name << " pixel " << x + 1 << "," << y + 1;
                }
            }
    }
}

// The goals must show their open side: the side a ball enters by has no
// pixel along its edge, the three others are closed.
TEST(GfxGen, GoalsAreOpenOnTheirEntrySideOnly) {
    struct Case {
        const char* name;
        char open;  // 'L', 'R', 'T' or 'B'
    };
    for (const Case& c : {Case{"goall.gfx", 'L'}, Case{"goalr.gfx", 'R'}, Case{"goalu.gfx", 'T'},
                          Case{"goald.gfx", 'B'}}) {
        auto p = spritePixels(c.name);
        // Pixels along each edge, corners left out (the cup's lips may reach them).
        auto edgeCount = [&](char side) {
            int count = 0;
            for (int i = 2; i < 8; ++i) {
                int v = side == 'L'   ? p[i][0]
                        : side == 'R' ? p[i][9]
                        : side == 'T' ? p[0][i]
                                      : p[9][i];
                count += v != 0;
            }
            return count;
        };
        for (char side : {'L', 'R', 'T', 'B'}) {
            if (side == c.open) {
                EXPECT_EQ(edgeCount(side), 0) << c.name << " should be open on side " << side;
            } else {
                EXPECT_EQ(edgeCount(side), 6) << c.name << " should be closed on side " << side;
            }
        }
    }
}

// No title-map picture may lie under a text of the title screen: a text
// character paints its whole 8 x 8 cell.
TEST(GfxGen, TitleMapLeavesTheTitleTextsClear) {
    struct Text {
        int row, column, length;
        const char* what;
    };
    const std::vector<Text> texts = {
        {1, 19, 22, "credit line"},
        {3, 23, 4, "Vask"},
        {4, 23, 8, "Trolmy 3"},
        {10, 22, 12, "[S]tart Game"},
        {11, 22, 10, "[P]assword"},
        {12, 22, 6, "[Q]uit"},
        {13, 22, 14, "[I]nstructions"},
        {16, 10, 17, "Speed of the Game"},
        {17, 3, 31, "The lower the number the faster"},
        {19, 15, 24, "speed display"},
    };
    std::vector<std::string> lines = splitCrLf(gfxgen::readWholeFile(dataDir / "screen.gfx"));
    ASSERT_GE(lines.size(), 12u);
    int drawn = 0;
    for (int row = 0; row < 12; ++row) {
        ASSERT_EQ(lines[row].size(), 31u) << "map row " << row;
        EXPECT_NE(lines[row][0], ' ');
        for (int column = 0; column < 31; ++column) {
            char code = lines[row][column];
            ASSERT_TRUE(code >= '0' && code <= '9') << "map cell " << column << "," << row;
            if (code < '1' || code > '3') continue;
            ++drawn;
            // The sprite changes pixels 10c+1..10c+10 by 10r+1..10r+10.
            int left = 10 * column + 1, right = 10 * column + 10;
            int top = 10 * row + 1, bottom = 10 * row + 10;
            for (const Text& t : texts) {
                int textLeft = 8 * (t.column - 1),
                    textRight = std::min(8 * (t.column - 1 + t.length) - 1, 319);
                int textTop = 8 * (t.row - 1), textBottom = 8 * t.row - 1;
                bool overlaps = left <= textRight && textLeft <= right && top <= textBottom &&
                                textTop <= bottom;
                EXPECT_FALSE(overlaps)
                    << "map cell " << column << "," << row << " lies under " << t.what;
            }
        }
    }
    EXPECT_GT(drawn, 0);
}

TEST(GfxGen, HelpTextFitsTheViewer) {
    std::string bytes = gfxgen::readWholeFile(dataDir / "vthelp.txt");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }
    std::vector<std::string> lines = splitCrLf(bytes);
    EXPECT_LE(lines.size(), 99u);  // the viewer's lowest window ends at line 99
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 78u) << "line " << i + 1 << " is wider than the window";
        EXPECT_EQ(lines[i].find('\r'), std::string::npos) << "line " << i + 1;
        EXPECT_EQ(lines[i].find('\t'), std::string::npos) << "line " << i + 1;
    }
    // The level-skip and infinite-lives keys are the ending's surprise.
    for (const char* secret : {"infinite", "infinate", "skip"})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
}

TEST(GfxGen, SpeedFileIsOneNumberInTheGamesForm) {
    std::string bytes = gfxgen::readWholeFile(dataDir / "speed.dat");
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes.front(), ' ');
    EXPECT_EQ(bytes.substr(bytes.size() - 3), " \r\n");
    std::string digits = bytes.substr(1, bytes.size() - 4);
    ASSERT_FALSE(digits.empty());
    for (char c : digits) EXPECT_TRUE(c >= '0' && c <= '9') << bytes;
    EXPECT_EQ(std::stoi(digits) % 100, 0) << "the arrows step the speed by 100";
}

}  // namespace
}  // namespace vt3
