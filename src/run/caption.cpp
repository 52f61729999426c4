// The caption while a level is played.
#include "run/caption.h"

#include "assets/game_state.h"
#include "pc/pc.h"
#include "port/practice.h"

namespace vt3 {

// Joins the level on screen, its password if the table has one, and the practice text while a
// Practice is active; level 0 returns early, before the table is read.
std::string playCaption() {
    const int level = levelOnScreen();
    if (level == 0) return {};
    const std::string& password = game.passwordTable[std::size_t(level)];
    std::string caption =
        "level " + std::to_string(level) + (password.empty() ? "" : ", password " + password);
    if (const Practice* practice = Practice::active()) {
        const std::string more = practice->captionText();
        if (!more.empty()) caption += "; " + more;
    }
    return caption;
}

}  // namespace vt3
