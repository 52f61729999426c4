// The start-up loader: gives GameState its first values.
#pragma once

namespace vt3 {

void runStartupLoader();

// Two of its steps: gameSpeed from basePath's speed.dat (the file closed
// again), and the TitleMap from basePath's screen.gfx (the file left open).
void readGameSpeed();
void readTitleMap();

}  // namespace vt3
