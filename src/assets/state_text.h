// The game's state as text, as the headless runner's `state` and `board`
// commands print it and a replay's end records it.
#pragma once

#include <string>

#include "assets/game_state.h"

namespace vt3 {

// One line: level, theme, lives, speed, the ball and its start, and whether
// the screen is in text or graphics mode.
std::string stateText(const GameState& state, const Display& display);

// The board's cell codes, one line of 30 codes (0 to 9, a to c) a row.
std::string boardText(const Board& board);

// Where a run ended, as far as the game is concerned: "level=3 lives=2".
std::string endStateText(const GameState& state);

}  // namespace vt3
