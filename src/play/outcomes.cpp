// A level done (by its goal or the skip key) and a life lost.
#include "play/outcomes.h"

#include <cmath>

#include "assets/game_state.h"
#include "pc/numbers.h"
#include "play/watch.h"
#include "screens/ending.h"
#include "screens/extras.h"
#include "screens/game_over.h"

namespace vt3 {

// Ends a level or a life and reports whether play goes on: false comes back once the ending or
// game-over screen has been shown, true after the level or the ball's place has been updated. The
// ball is drawn by exclusive-or, so the first draw here shows it in a goal, where moveBall left it
// undrawn, but erases it after a skip.
bool completeLevel() {
    drawSprite(game.ballColumn * 10, game.ballRow * 10, game.ballSprite);
    playTone(400, 2);
    playTone(800, 1);
    if (game.level == lastLevel) {
        showEnding();
        return false;
    }
    game.level += 1;
    // The theme changes only on reaching an odd level: 2 to 3 advances it, 1 to 2 does not.
    if (std::fmod(game.level, 2.0f) == 1) game.theme += 1;
    showLevelPassword();
    return true;
}

void showLevelPassword() {
    clearScreen();
    moveCursor(10);
    printText("Password for level", NoLineEnd);
    printNumber(game.level, NoLineEnd);
    printText(": ", NoLineEnd);
    printText(game.passwordTable[static_cast<std::size_t>(wholeNumber(game.level))], LineEnd);
    extras::passwordKnown(static_cast<int>(wholeNumber(game.level)));
    const float start = clockSeconds();
    for (;;) {
        const std::string key = pollKey();
        const float now = clockSeconds();
        // The key that cuts the wait short is dropped, so it does not act on the next level.
        if (secondsBetween(start, now) > 1.5f || !key.empty()) break;
    }
}

bool loseLife() {
    for (int frequency = 1000; frequency >= 100; frequency -= 50) {
        playTone(static_cast<float>(frequency), 1);
    }
    // A count of 1 falls to 0 and ends the game; a negative count is left alone and never runs
    // out.
    if (game.lives > 0) game.lives -= 1;
    if (game.lives == 0) {
        tellLevelLeft(true);
        showGameOver();
        return false;
    }
    // Erase at the trap before changing the coordinates, or the old picture of the ball would stay
    // behind.
    drawSprite(game.ballColumn * 10, game.ballRow * 10, game.ballSprite);
    game.ballColumn = game.startColumn;
    game.ballRow = game.startRow;
    drawSprite(game.ballColumn * 10, game.ballRow * 10, game.ballSprite);
    return true;
}

}  // namespace vt3
