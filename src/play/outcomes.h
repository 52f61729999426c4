// What follows a goal or a trap.
#pragma once

namespace vt3 {

bool completeLevel();
bool loseLife();
void showLevelPassword();

// Seconds from `start` to the clock reading `now`, across midnight too.
float secondsBetween(float start, float now);

}  // namespace vt3
