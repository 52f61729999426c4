// Moving the ball: drawn by exclusive-or, so drawing it again at the same
// place removes it and leaves the board picture as it was.
#include "play/movement.h"

#include "platform/numbers.h"

namespace vt3 {

namespace {

void drawBall() { drawSprite(game.ballColumn * 10, game.ballRow * 10, game.ballSprite); }

void moveBallTo(int column, int row) {
    game.ballColumn = static_cast<float>(column);
    game.ballRow = static_cast<float>(row);
}

}  // namespace

void stepDelay() { countUp(game.gameSpeed); }

bool levelHasBall() {
    for (int y = 0; y < Board::rows; ++y) {
        for (int x = 0; x < Board::columns; ++x) {
            if (game.board.at(x, y) == BallStart) return true;
        }
    }
    return false;
}

MoveOutcome moveBall(Direction d) {
    for (;;) {
        const BallStep step = ballStep(game.board, static_cast<int>(wholeNumber(game.ballColumn)),
                                       static_cast<int>(wholeNumber(game.ballRow)), d);
        switch (step.kind) {
            case BallStep::Roll:
                if (step.funnelTone) playTone(4500, 1);
                drawBall();
                moveBallTo(step.column, step.row);
                drawBall();
                stepDelay();
                break;
            case BallStep::Trap: return FellInTrap;
            case BallStep::Goal:
                drawBall();
                moveBallTo(step.column, step.row);
                return ReachedGoal;
            case BallStep::Jump:
                drawBall();
                moveBallTo(step.column, step.row);
                teleportBall(d);
                break;
            case BallStep::Stop: playTone(37, 1); return Stopped;
        }
    }
}

void teleportBall(Direction d) {
    (void)d;  // the movement goes on in the same direction from the exit
    const int entryColumn = static_cast<int>(wholeNumber(game.ballColumn));
    const int entryRow = static_cast<int>(wholeNumber(game.ballRow));
    drawBall();
    playTone(100, 1);
    stepDelay();
    drawBall();
    // The exit is the last portal in reading order other than the entry
    // (the entry itself when there is no other).
    int exitColumn = entryColumn;
    int exitRow = entryRow;
    portalExit(game.board, entryColumn, entryRow, exitColumn, exitRow);
    moveBallTo(exitColumn, exitRow);
    drawBall();
    stepDelay();
}

}  // namespace vt3
