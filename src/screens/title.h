// The title screen and its menu.
#pragma once

namespace vt3 {

void showTitleScreen();

// What quitting does before the program ends: the speed saved. Nothing
// before the title screen was first shown, when the speed may not be read.
void saveSpeedAsQuitting();

}  // namespace vt3
