// The end of a game: the level's password and the Game Over animation.
#pragma once

namespace vt3 {

void showGameOver();

}  // namespace vt3
