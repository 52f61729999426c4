// The shared game record and two small helpers on its numbers.
#include "assets/game_state.h"

#include "pc/numbers.h"

namespace vt3 {

GameState game;

std::string decimalText(float value) {
    std::string text = numberText(value);
    return text.empty() ? text : text.substr(1);
}

float themeOfLevel(float level) { return static_cast<float>(wholeNumber(level / 2.0f + 0.3f)); }

}  // namespace vt3
