// The play loop: a level on the board, the status line and the keys.
#pragma once

#include <string>

namespace vt3 {

void playGame();
void showStatusLine();
std::string waitForKey();

}  // namespace vt3
