// The level passwords, fixed in the program. Level 1 has none.
#include "assets/passwords.h"

#include "assets/game_state.h"

namespace vt3 {

// Fills game.passwordTable, indexed by level number, from which the window's caption takes the
// password of the level being played.
void fillPasswordTable() {
    // Position is the level number, so the third entry belongs to level 2; a missing entry would
    // leave a null pointer at the end.
    static const char* const passwords[lastLevel + 1] = {
        "",           "",
        "dabrosine",  "pemtuvaril",
        "quarnbix",   "smevart",
        "truldin",    "wimpelso",
        "gronfalask", "blistrovum",
        "kortwise",   "fendrupo",
        "valmoquist", "sprindeck",
        "humbarnova", "zelquid",
        "craftinmol", "nebsolatry",
        "osmarplute", "trevinoskad",
        "wandersplo", "hublomestri",
        "bracklin",
    };
    for (int level = 0; level <= lastLevel; ++level) game.passwordTable[level] = passwords[level];
}

}  // namespace vt3
