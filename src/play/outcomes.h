// What follows a goal or a trap.
#pragma once

namespace vt3 {

bool completeLevel();
bool loseLife();
void showLevelPassword();

}  // namespace vt3
