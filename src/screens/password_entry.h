// Entering a level password on the title screen.
#pragma once

namespace vt3 {

void enterPassword();

}  // namespace vt3
