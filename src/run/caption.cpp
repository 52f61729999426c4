// The caption while a level is played.
#include "run/caption.h"

#include <cstdlib>

#include "assets/game_state.h"
#include "pc/pc.h"

namespace vt3 {

std::string playCaption() {
    const std::string screen = Pc::current().screenText();
    const std::string top = screen.substr(0, screen.find('\n'));
    const std::size_t at = top.find(" Level ");
    if (at == std::string::npos) return {};
    const int level = std::atoi(top.c_str() + at + 7);
    if (level < 1 || level > lastLevel || level != int(game.level)) return {};
    const std::string& password = game.passwordTable[std::size_t(level)];
    return "level " + std::to_string(level) + (password.empty() ? "" : ", password " + password);
}

}  // namespace vt3
