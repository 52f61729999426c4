// The password entry: a typed password starts the game at its level.
#include "screens/password_entry.h"

#include "assets/game_state.h"
#include "pc/ascii.h"
#include "screens/extras.h"

namespace vt3 {

namespace {

// Asks for a password and, when it matches a level's, sets the game's level and theme; the caller
// then decides from game.level whether play starts.
void waitForAnyKey() {
    while (pollKey().empty()) {
    }
}

}  // namespace

void enterPassword() {
    std::string entry;
    bool clearFirst = true;
    for (;;) {
        if (clearFirst) clearScreen();
        moveCursor(1, 1);
        printText(std::string(78, ' '), LineEnd);
        moveCursor(1, 1);
        entry = inputLine("Password: ");
        // More than 30 characters clear the whole screen before the next try, 21 to 30 only blank
        // the top line, and 20 or fewer are looked up.
        clearFirst = entry.size() > 30;
        if (entry.size() <= 20) break;
    }
    // Only the entry is lowered, so a table password must be in lower case to match.
    entry = lowerAscii(entry);
    for (int n = 2; n <= lastLevel; ++n) {
        if (entry == game.passwordTable[n]) {
            printText("Password for level:", NoLineEnd);
            printNumber(static_cast<float>(n), LineEnd);
            game.level = static_cast<float>(n);
            game.theme = themeOfLevel(game.level);
            extras::passwordKnown(n);
            waitForAnyKey();
            return;
        }
    }
    printText("Invalid password", LineEnd);
    waitForAnyKey();
}

}  // namespace vt3
