// The help viewer: the instructions in the 80 x 25 text screen.
#pragma once

namespace vt3 {

void showHelp();

}  // namespace vt3
