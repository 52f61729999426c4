// Level files: 19 rows of 30 cell characters, drawn as they are read.
#pragma once

#include <string>

#include "assets/game_state.h"

namespace vt3 {

// The cell code of a level-file character: "a", "b" and "c" give 10, 11 and
// 12 (lower case only); any other character gives its number (digits 0 to 9;
// letters and blanks Empty).
TileCode tileCodeOf(const std::string& character);
// The level-file character of each cell code, 0 to 12: what tileCodeOf reads.
inline constexpr char tileCharacters[] = "0123456789abc";

// The sprite drawn for a cell code, or nullptr for Empty and HiddenTrap.
const Sprite* spriteOfTile(TileCode code);

void loadLevel();

}  // namespace vt3
