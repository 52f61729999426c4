// Who follows the play from outside the game's routines (an aid, a view):
// the play loop tells each watcher when a level is on the board, where each
// move left the ball, and when the board leaves the screen. A watcher reads
// the rest (board, ball, lives) from the GameState and changes nothing.
#pragma once

#include "play/rules.h"

namespace vt3 {

class PlayWatcher {
public:
    virtual ~PlayWatcher() = default;
    // The level is drawn and the ball stands on its start cell.
    virtual void levelStarted() {}
    // An arrow was pressed and the ball is about to roll from its cell.
    virtual void rollStarting(Direction d) { (void)d; }
    // An arrow was pressed and the ball has come to rest (Stopped), dropped
    // into a goal (ReachedGoal) or sprung a trap (FellInTrap); the ball's
    // cell in the GameState is where that happened.
    virtual void rolled(Direction d, MoveOutcome outcome) {
        (void)d;
        (void)outcome;
    }
    // After a sprung trap the ball is back on its start cell, a life less.
    virtual void ballBackAtStart() {}
    // The board is about to leave the screen: the level is done or skipped
    // (gameOver false), or the game is over (by the escape key or the last
    // life lost).
    virtual void levelLeft(bool gameOver) { (void)gameOver; }
};

// Watchers are told in the order they were added; one added twice is told
// twice. Removing one that is not there does nothing.
void addPlayWatcher(PlayWatcher& watcher);
void removePlayWatcher(PlayWatcher& watcher);

// What the play loop calls.
void tellLevelStarted();
void tellRollStarting(Direction d);
void tellRolled(Direction d, MoveOutcome outcome);
void tellBallBackAtStart();
void tellLevelLeft(bool gameOver);

}  // namespace vt3
