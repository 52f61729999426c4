// The high-contrast view on every shipped level: each wall cell one plain
// light colour, each thing in its own colour and shape, the ball where the
// game has it, the floor black; off the board only black and white.
#include "port/contrast.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/game_state.h"
#include "assets/level.h"
#include "assets/loader.h"
#include "pc/pc.h"
#include "play/watch.h"
#include "run/temporary_dir.h"
#include "screens/title.h"
#include "test_host.h"

namespace vt3::test {
namespace {

std::uint8_t thingColour(TileCode code) {
    switch (code) {
        case GoalUp:
        case GoalDown:
        case GoalLeft:
        case GoalRight: return contrast::goal;
        case Portal: return contrast::portal;
        case FunnelUp:
        case FunnelDown:
        case FunnelLeft:
        case FunnelRight: return contrast::funnel;
        default: return 0;
    }
}

TEST(ContrastView, EveryShippedLevelInTheViewsColoursAndShapes) {
    TemporaryDir home("vt3-contrast");
    TestHost host;
    Pc pc(host, VT3_SOURCE_DATA_DIR, home.path);
    Pc::setCurrent(&pc);
    game = GameState{};
    runStartupLoader();
    ContrastView view;

    // The title screen, off the board: its walls plain (each tile's cell one
    // colour, never the tile's pattern in black and white), its ball and
    // goal in their colours, the rest black and white.
    try {
        showTitleScreen();
    } catch (const std::logic_error&) {
        // The title waits for a key that does not come.
    }
    Picture title = pc.picture(0);
    view.apply(title);
    EXPECT_EQ(std::set<int>(title.pixels.begin(), title.pixels.end()),
              (std::set<int>{contrast::floor, contrast::text, contrast::wall, contrast::ball,
                             contrast::goal}));
    int walls = 0;
    for (int row = 0; row < TitleMap::rows; ++row) {
        for (int column = 0; column < TitleMap::columns; ++column) {
            const float code = game.titleMap.at(column, row);
            if (code != 1) continue;
            ++walls;
            std::set<int> colours;
            for (int y = row * 10 + 1; y <= row * 10 + 10; ++y)
                for (int x = column * 10 + 1; x <= column * 10 + 10; ++x)
                    colours.insert(title.at(x, y));
            EXPECT_EQ(colours, std::set<int>{contrast::wall})
                << "the title's wall at " << column << "," << row;
        }
    }
    EXPECT_GT(walls, 50);

    for (int level = 1; level <= lastLevel; ++level) {
        game.level = float(level);
        game.theme = themeOfLevel(game.level);
        loadLevel();
        view.levelStarted();
        const Picture original = pc.picture(0);
        Picture shown = original;
        view.apply(shown);
        EXPECT_EQ(pc.picture(0), original) << "the PC's own picture stays the game's";
        int things = 0;
        for (int row = 0; row < Board::rows; ++row) {
            for (int column = 0; column < Board::columns; ++column) {
                const TileCode code = game.board.at(column, row);
                const bool ball = column == int(game.ballColumn) && row == int(game.ballRow);
                std::set<int> colours;
                // A cell's picture is one pixel right of and below its corner.
                for (int y = row * 10 + 1; y <= row * 10 + 10; ++y)
                    for (int x = column * 10 + 1; x <= column * 10 + 10; ++x)
                        colours.insert(shown.at(x, y));
                const std::string where = "level " + std::to_string(level) + " cell " +
                                          std::to_string(column) + "," + std::to_string(row);
                if (ball) {
                    EXPECT_EQ(colours, (std::set<int>{contrast::floor, contrast::ball})) << where;
                } else if (code == Wall) {
                    EXPECT_EQ(colours, std::set<int>{contrast::wall}) << where;
                } else if (const int colour = thingColour(code)) {
                    ++things;
                    EXPECT_EQ(colours, (std::set<int>{contrast::floor, colour})) << where;
                } else if (row > 0) {  // the status line's words stand on row 0
                    EXPECT_EQ(colours, std::set<int>{contrast::floor}) << where;
                }
            }
        }
        EXPECT_GT(things, 0) << "level " << level << " has a goal";
        view.levelLeft(false);
        Picture after = pc.picture(0);
        view.apply(after);
        for (std::uint8_t p : after.pixels)
            ASSERT_TRUE(p == contrast::floor || p == contrast::text) << "level " << level;
    }
    Pc::setCurrent(nullptr);
}

// Each thing in the view is its sprite's whole shape: every pixel of the
// sprite in the thing's colour and nothing else of the cell, so a goal's
// closed sides, a portal's ring and a funnel's rails are all there.
TEST(ContrastView, EachThingIsItsSpritesWholeShape) {
    TemporaryDir home("vt3-contrast-shapes");
    TestHost host;
    Pc pc(host, VT3_SOURCE_DATA_DIR, home.path);
    Pc::setCurrent(&pc);
    game = GameState{};
    runStartupLoader();
    game.level = 1;
    game.theme = themeOfLevel(game.level);
    loadLevel();
    const TileCode things[] = {GoalUp,   GoalDown,   GoalLeft,   GoalRight,  Portal,
                               FunnelUp, FunnelDown, FunnelLeft, FunnelRight};
    // Each thing in a cell of its own on an open board, the ball in a corner;
    // the last one at the play area's far corner.
    for (int row = 0; row < Board::rows; ++row)
        for (int column = 0; column < Board::columns; ++column) game.board.at(column, row) = Empty;
    game.ballColumn = 0;
    game.ballRow = 0;
    std::vector<std::pair<TileCode, Cell>> placed;
    int column = 2;
    for (const TileCode code : things) {
        placed.push_back({code, Cell{column, 5}});
        column += 2;
    }
    placed.push_back({GoalLeft, Cell{Board::columns - 1, Board::rows - 1}});
    for (const auto& [code, cell] : placed) game.board.at(cell.column, cell.row) = code;
    ContrastView view;
    view.levelStarted();
    Picture shown = pc.picture(0);
    view.apply(shown);
    for (const auto& [code, cell] : placed) {
        const Sprite& sprite = *spriteOfTile(code);
        ASSERT_EQ(sprite.width, 11);
        ASSERT_EQ(sprite.height, 11);
        const std::uint8_t colour = thingColour(code);
        int drawn = 0;
        for (int y = 1; y <= 10; ++y) {
            for (int x = 1; x <= 10; ++x) {
                const bool inShape = sprite.pixels[std::size_t(y * sprite.width + x)] != 0;
                drawn += inShape;
                EXPECT_EQ(shown.at(cell.column * 10 + x, cell.row * 10 + y),
                          inShape ? colour : contrast::floor)
                    << "tile " << int(code) << " at " << cell.column << "," << cell.row
                    << ", pixel " << x << "," << y;
            }
        }
        EXPECT_GT(drawn, 0);
    }
    // A goal's closed sides are whole: the sprite's last row and column
    // hold the closed sides of a goal opening up and one opening left.
    for (const TileCode code : {GoalUp, GoalLeft}) {
        const Sprite& sprite = *spriteOfTile(code);
        int lastRow = 0, lastColumn = 0;
        for (int i = 1; i <= 10; ++i) {
            lastRow += sprite.pixels[std::size_t(10 * sprite.width + i)] != 0;
            lastColumn += sprite.pixels[std::size_t(i * sprite.width + 10)] != 0;
        }
        EXPECT_GT(code == GoalUp ? lastRow : lastColumn, 5) << "tile " << int(code);
    }
    Pc::setCurrent(nullptr);
}

}  // namespace
}  // namespace vt3::test
