// The rolling ball: it moves cell by cell until something stops it.
#pragma once

#include "play/rules.h"

namespace vt3 {

MoveOutcome moveBall(Direction d);
void teleportBall(Direction d);
void stepDelay();

// Whether the current level has a ball at all (a BallStart cell).
bool levelHasBall();

}  // namespace vt3
