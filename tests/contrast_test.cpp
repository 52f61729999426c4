// The high-contrast view on every shipped level: each wall cell one plain
// light colour, each thing in its own colour and shape, the ball where the
// game has it, the floor black; off the board only black and white.
#include "port/contrast.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/game_state.h"
#include "assets/level.h"
#include "assets/loader.h"
#include "pc/pc.h"
#include "play/watch.h"
#include "run/temporary_dir.h"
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

    // The title screen, off the board: black and white only.
    Picture title = pc.picture(0);
    view.apply(title);
    EXPECT_EQ(std::set<int>(title.pixels.begin(), title.pixels.end()),
              (std::set<int>{contrast::floor, contrast::text}));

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
                for (int y = row * 10; y < row * 10 + 10; ++y)
                    for (int x = column * 10; x < column * 10 + 10; ++x)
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

}  // namespace
}  // namespace vt3::test
