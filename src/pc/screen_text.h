// The PC's screen read as text: what the headless runner's `screen` prints
// and what the tests read back.
#pragma once

#include <string>

#include "pc/pc.h"

namespace vt3 {

// What the cell at 1-based (row, column) shows, in UTF-8. On the text
// screen its character (code 0 as a blank). On the graphics screen the
// character whose 8 x 8 glyph it holds in one colour on colour 0 (the lowest
// code when glyphs look alike), a blank when it is all colour 0, and ¤ for
// anything else.
std::string cellText(const Display& display, int row, int column);

// The whole screen: 25 lines of 40 or 80 cells, trailing blanks cut, each
// with a line end.
std::string screenText(const Display& display);

}  // namespace vt3
