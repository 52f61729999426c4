// Moving the ball: drawn by exclusive-or, so drawing it again at the same
// place removes it and leaves the board picture as it was.
#include "play/movement.h"

#include "pc/numbers.h"

namespace vt3 {

namespace {

void drawBall() { drawSprite(game.ballColumn * 10, game.ballRow * 10, game.ballSprite); }

void moveBallTo(Cell c) {
    game.ballColumn = static_cast<float>(c.column);
    game.ballRow = static_cast<float>(c.row);
}

Cell ballCell() {
    return {static_cast<int>(wholeNumber(game.ballColumn)),
            static_cast<int>(wholeNumber(game.ballRow))};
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
        const BallStep step = ballStep(game.board, ballCell(), d);
        switch (step.kind) {
            case BallStep::Roll:
                if (step.funnelTone) playTone(4500, 1);
                drawBall();
                moveBallTo(step.cell);
                drawBall();
                stepDelay();
                break;
            case BallStep::Trap: return FellInTrap;
            case BallStep::Goal:
                drawBall();
                moveBallTo(step.cell);
                return ReachedGoal;
            case BallStep::Jump:
                drawBall();
                moveBallTo(step.cell);
                teleportBall(d);
                break;
            case BallStep::Stop: playTone(37, 1); return Stopped;
        }
    }
}

void teleportBall(Direction d) {
    (void)d;  // the movement goes on in the same direction from the exit
    const Cell entry = ballCell();
    drawBall();
    playTone(100, 1);
    stepDelay();
    drawBall();
    // The exit is the last portal in reading order other than the entry
    // (the entry itself when there is no other).
    moveBallTo(portalExit(game.board, entry));
    drawBall();
    stepDelay();
}

}  // namespace vt3
