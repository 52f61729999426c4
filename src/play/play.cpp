// Play: load the level, show the status line and act on each key while the
// ball is at rest.
#include "play/play.h"

#include "assets/game_state.h"
#include "assets/level.h"
#include "play/movement.h"
#include "play/outcomes.h"
#include "play/watch.h"
#include "screens/extras.h"
#include "screens/game_over.h"

namespace vt3 {

// Runs the game as two nested loops: the outer one loads the current level, the inner one shows
// the status line, waits for a key and acts on it. Level, lives and ball live in the shared game
// state, which completeLevel and loseLife change; their false result ends playGame. Watchers hear
// of each stage around these calls, so the order of the calls matters.
void showStatusLine() {
    moveCursor(1, 21);
    printText("Level", NoLineEnd);
    printNumber(game.level, NoLineEnd);
    printText("  Lives:", NoLineEnd);
    if (game.lives > 0) {
        printNumber(game.lives, LineEnd);
    } else {
        printText(std::string(1, '\x0f'), LineEnd);  // infinite lives: the sun
    }
}

std::string waitForKey() {
    // An empty string means no key yet; the key that ends the loop also stays in game.lastKey.
    do {
        game.lastKey = pollKey();
    } while (game.lastKey.empty());
    return game.lastKey;
}

void playGame() {
    for (;;) {
        loadLevel();
        tellLevelStarted();
        // A level without a BallStart cell has no ball to roll.
        const bool hasBall = levelHasBall();
        bool nextLevel = false;
        while (!nextLevel) {
            showStatusLine();
            const std::string key = waitForKey();
            // The extras get each key first, and one they handle never reaches the game's own
            // keys.
            if (extras::playKey(key)) continue;
            if (key == game.keyEscape) {
                tellLevelLeft(true);
                showGameOver();
                return;
            }
            // Skipping takes the same path as a goal, so the level rises and its password is
            // shown.
            if (key == "m") {
                tellLevelLeft(false);
                if (!completeLevel()) return;
                nextLevel = true;
                continue;
            }
            Direction d;
            if (key == game.keyUp)
                d = Up;
            else if (key == game.keyDown)
                d = Down;
            else if (key == game.keyLeft)
                d = Left;
            else if (key == game.keyRight)
                d = Right;
            else
                continue;
            // Without a ball the arrows do nothing, but skip and escape above still work.
            if (!hasBall) continue;
            extras::rollStarting();
            // Told before moveBall, while the game state still holds the cell the roll starts
            // from.
            tellRollStarting(d);
            const MoveOutcome outcome = moveBall(d);
            tellRolled(d, outcome);
            switch (outcome) {
                case Stopped: break;
                case ReachedGoal:
                    // Watchers must hear this before completeLevel clears the screen and raises
                    // the level number.
                    tellLevelLeft(false);
                    if (!completeLevel()) return;
                    nextLevel = true;
                    break;
                case FellInTrap:
                    // On the last life loseLife has already told the watchers and shown the
                    // game-over screen, so only the return is left.
                    if (!loseLife()) return;
                    tellBallBackAtStart();
                    break;
            }
        }
    }
}

}  // namespace vt3
