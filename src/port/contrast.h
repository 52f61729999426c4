// The high-contrast view: the board with a black floor, every wall one plain
// light colour, and the ball, the goals, the portals and the funnels each in
// a strong colour of its own, in their own shapes; the title screen's walls,
// ball and goal the same; every other screen white on black. Only a host's final picture is
// changed: the PC's picture, the replays and the headless runner's pictures stay the game's.
#pragma once

#include <cstdint>

#include "host/picture.h"
#include "play/watch.h"

namespace vt3 {

// The view's colours, indices of the VGA palette.
namespace contrast {
constexpr std::uint8_t floor = 0;    // black
constexpr std::uint8_t wall = 7;     // light grey, the whole cell
constexpr std::uint8_t ball = 14;    // yellow
constexpr std::uint8_t goal = 10;    // bright green
constexpr std::uint8_t portal = 13;  // bright magenta
constexpr std::uint8_t funnel = 11;  // bright cyan
constexpr std::uint8_t text = 15;    // white: words, and screens off the board
}  // namespace contrast

class ContrastView : public PlayWatcher {
public:
    void levelStarted() override { boardShown_ = true; }
    void levelLeft(bool) override { boardShown_ = false; }

    // `picture` (the PC's, as a host is about to show it) in the view's
    // colours. While a level is on the board each cell is drawn by what the
    // board holds there (a hidden trap is floor, as the game draws it) and
    // the ball by its place in the GameState; off the board, every colour
    // brighter than middle grey is white and the rest black, but for the
    // title's wall tiles (plain walls), ball and goal.
    void apply(Picture& picture) const;

    bool boardShown() const { return boardShown_; }

private:
    bool boardShown_ = false;
};

}  // namespace vt3
