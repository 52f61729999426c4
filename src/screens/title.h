// The title screen and its menu.
#pragma once

namespace vt3 {

void showTitleScreen();

}  // namespace vt3
