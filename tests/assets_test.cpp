// The game's readers of its own files: sprites, the title map, levels and
// the start-up loader, on an emulated PC with small fixture files.
#include <gtest/gtest.h>

#include <fstream>

#include "assets/game_state.h"
#include "assets/level.h"
#include "assets/loader.h"
#include "assets/sprites.h"
#include "pc/error.h"
#include "pc_fixture.h"

namespace vt3::test {
namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Ten lines of one colour each: colour 10 + y for line y.
std::string stripedSprite() {
    std::string text;
    for (int y = 1; y <= 10; ++y) {
        for (int x = 1; x <= 10; ++x) text += "0" + std::to_string(10 + y);
        text += "\r\n";
    }
    return text;
}

std::string rows(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class AssetsTest : public PcTest {
protected:
    void SetUp() override {
        PcTest::SetUp();
        game = GameState{};
        setGraphicsMode();
    }
    std::uint8_t pixel(int x, int y) const { return pc->display().graphics[y * Pc::width + x]; }
    std::filesystem::path gameFile(const std::string& name) const { return dir / "game" / name; }

    // Everything the start-up loader reads, with plain pictures.
    void writeData() {
        for (const char* name : {"ball", "goall", "goalr", "goalu", "goald", "portal", "funnelu",
                                 "funneld", "funnell", "funnelr"}) {
            write(gameFile(std::string(name) + ".gfx"), stripedSprite());
        }
        for (int tile = 1; tile <= 11; ++tile) {
            write(gameFile(std::to_string(tile) + ".gfx"), stripedSprite());
        }
        write(gameFile("speed.dat"), " 300 \r\n");
        write(gameFile("screen.gfx"), rows(std::vector<std::string>(12, "0123")));
    }
};

TEST_F(AssetsTest, SpriteFieldsAreThreeCharactersEach) {
    struct Case {
        std::string line;
        std::vector<int> colours;  // pixels 1 to 10 of the row
    };
    const std::vector<Case> cases = {
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"001002003004005", {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}},
        {"0010020030040057", {1, 2, 3, 4, 5, 7, 0, 0, 0, 0}},
        {"0017  7  7 ", {1, 7, 7, 7, 0, 0, 0, 0, 0, 0}},
        {"  001002", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},  // leading blanks shift the line
        {"\t\t001002", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"256300999-01abc   ", {0, 44, 231, 255, 0, 0, 0, 0, 0, 0}},
        {"9E9002", {0, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::string file = c.line + "\r\n";
        for (int y = 2; y <= 10; ++y) file += "\r\n";
        write(gameFile("t.gfx"), file);
        Sprite sprite;
        loadSprite("t.gfx", sprite);
        ASSERT_EQ(sprite.width, 11);
        ASSERT_EQ(sprite.height, 11);
        for (int x = 1; x <= 10; ++x) {
            EXPECT_EQ(sprite.pixels[1 * 11 + x], c.colours[x - 1])
                << "line '" << c.line << "' x " << x;
        }
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(sprite.pixels[i], 0);       // top row
            EXPECT_EQ(sprite.pixels[i * 11], 0);  // left column
        }
    }
}

TEST_F(AssetsTest, ACommaInASpriteLineStartsTheNextLine) {
    std::string file = "001,002\r\n";
    for (int y = 2; y <= 10; ++y) file += "00" + std::to_string(y % 10) + "\r\n";
    write(gameFile("t.gfx"), file);
    Sprite sprite;
    loadSprite("t.gfx", sprite);
    EXPECT_EQ(sprite.pixels[1 * 11 + 1], 1);
    EXPECT_EQ(sprite.pixels[2 * 11 + 1], 2);   // the text after the comma
    EXPECT_EQ(sprite.pixels[3 * 11 + 1], 2);   // the file's second line, moved down
    EXPECT_EQ(sprite.pixels[10 * 11 + 1], 9);  // the file's ninth line; its tenth is not read
}

TEST_F(AssetsTest, ASpriteFileOfNineLinesIsInputPastEndOfFile) {
    std::string file;
    for (int y = 1; y <= 9; ++y) file += "001\r\n";
    write(gameFile("t.gfx"), file);
    Sprite sprite;
    try {
        loadSprite("t.gfx", sprite);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Input past end of file");
    }
}

TEST_F(AssetsTest, TheLoaderReadsTheTitleMapAndStartsAtLevelOne) {
    writeData();
    write(gameFile("screen.gfx"),
          rows({"0123", "  12", "a1b2c3", "1,2", "", "", "", "", "", "", "", "", ""}));
    seedRandom(1);
    runStartupLoader();
    EXPECT_EQ(game.basePath, "C:\\VT3\\");
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.theme, 1);
    EXPECT_EQ(game.lives, 5);
    EXPECT_EQ(game.gameSpeed, 300);
    EXPECT_EQ(game.keyRight, std::string("\0M", 2));
    EXPECT_EQ(game.keyEscape, "\x1b");
    const std::vector<std::vector<float>> expected = {
        {0, 1, 2, 3, 0}, {1, 2, 0, 0, 0}, {0, 1, 0, 2, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(game.titleMap.at(x, y), expected[y][x]) << x << "," << y;
    }
    EXPECT_EQ(game.titleMap.at(30, 0), 0);
    EXPECT_EQ(game.passwordTable[0], "");
    EXPECT_EQ(game.passwordTable[1], "");
    EXPECT_EQ(game.passwordTable[22], "bracklin");
    EXPECT_EQ(game.board.at(-1, -1), Empty);
}

TEST_F(AssetsTest, AnEmptySpeedFileEndsTheProgram) {
    writeData();
    write(gameFile("speed.dat"), "");
    try {
        runStartupLoader();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Input past end of file");
    }
}

TEST_F(AssetsTest, ASpeedFileWithAnEmptyFirstLineGivesSpeedZero) {
    writeData();
    write(gameFile("speed.dat"), "\r\n 500 \r\n");
    runStartupLoader();
    EXPECT_EQ(game.gameSpeed, 0);
}

TEST_F(AssetsTest, LevelLinesAreReadAsTheGameReadsThem) {
    writeData();
    runStartupLoader();
    std::vector<std::string> level(19, std::string(30, '0'));
    level[0] = "123456789abc";                 // 12 characters, the rest Empty
    level[1] = "ABC1xyz 1";                    // upper case and other letters: Empty
    level[2] = "  11" + std::string(28, '1');  // leading blanks shift the row
    level[3] = "1,2";                          // a comma starts the next row
    level[5] = std::string(29, '0') + "2";     // a second ball start, later in reading order
    level[18] = std::string(30, '9');          // pushed out by the comma: not read
    write(gameFile("1.lev"), rows(level));
    game.level = 1;
    game.theme = 1;
    loadLevel();
    const Board& b = game.board;
    const std::string row0 = "123456789abc" + std::string(18, '0');
    for (int x = 0; x < 30; ++x) {
        EXPECT_EQ(b.at(x, 0), tileCodeOf(row0.substr(static_cast<std::size_t>(x), 1))) << x;
    }
    EXPECT_EQ(b.at(0, 0), Wall);
    EXPECT_EQ(b.at(9, 0), FunnelDown);
    EXPECT_EQ(b.at(11, 0), FunnelRight);
    EXPECT_EQ(b.at(12, 0), Empty);
    for (int x : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(b.at(x, 1), Empty) << x;
    EXPECT_EQ(b.at(3, 1), Wall);
    EXPECT_EQ(b.at(8, 1), Wall);
    EXPECT_EQ(b.at(29, 2), Wall);  // 30 ones after the blanks fill the row
    EXPECT_EQ(b.at(0, 3), Wall);
    EXPECT_EQ(b.at(0, 4), BallStart);   // the text after the comma
    EXPECT_EQ(b.at(29, 6), BallStart);  // the file's sixth line, one row down
    EXPECT_EQ(b.at(0, 18), Empty);      // the file's 18th line; the 19th is not read
    EXPECT_EQ(game.ballColumn, 29);
    EXPECT_EQ(game.ballRow, 6);
    EXPECT_EQ(game.startColumn, 29);
    EXPECT_EQ(game.startRow, 6);
    for (int x = -1; x <= 30; ++x) {
        EXPECT_EQ(b.at(x, -1), Empty);
        EXPECT_EQ(b.at(x, 19), Empty);
    }
    // A hidden trap is not drawn; a wall is.
    write(gameFile("2.lev"), rows(std::vector<std::string>(19, "41")));
    game.level = 2;
    loadLevel();
    for (int y = 1; y <= 10; ++y) {
        for (int x = 1; x <= 10; ++x) EXPECT_EQ(pixel(x, y), 0);
        EXPECT_EQ(pixel(10 + 5, y), 10 + y);
    }
    // A level without a ball start leaves the ball where it was.
    EXPECT_EQ(game.ballColumn, 29);
    EXPECT_EQ(game.startRow, 6);
}

TEST_F(AssetsTest, ThemesFollowTheLevelsInPairs) {
    const std::vector<std::pair<float, float>> cases = {{1, 1},  {2, 1},   {3, 2},
                                                        {10, 5}, {21, 11}, {22, 11}};
    for (const auto& [level, theme] : cases) EXPECT_EQ(themeOfLevel(level), theme) << level;
    EXPECT_EQ(decimalText(7), "7");
    EXPECT_EQ(decimalText(22), "22");
}

}  // namespace
}  // namespace vt3::test
