// The caption of the window and of the page while a level is played.
#pragma once

#include <string>

namespace vt3 {

// The level and its password, so that a player who missed the password
// screen still has it: "level 5, password hublomestri"; "" on every other
// screen. Read from the current PC's screen (the level's number under the
// board's top edge) and the game's state. With practice, the rolls against
// par and the hint follow: "level 8, password gronfalask; rolls 2, par 8;
// hint: ↓ down".
std::string playCaption();

}  // namespace vt3
