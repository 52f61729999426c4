// Moving the ball: drawn by exclusive-or, so drawing it again at the same
// place removes it and leaves the board picture as it was.
#include "play/movement.h"

#include "platform/numbers.h"

namespace vt3 {

namespace {

int ballCellColumn() { return static_cast<int>(wholeNumber(game.ballColumn)); }
int ballCellRow() { return static_cast<int>(wholeNumber(game.ballRow)); }

void drawBall() { drawSprite(game.ballColumn * 10, game.ballRow * 10, game.ballSprite); }

void stepBall(Direction d) {
    game.ballColumn += static_cast<float>(columnStep(d));
    game.ballRow += static_cast<float>(rowStep(d));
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
        const TileCode current = game.board.at(ballCellColumn(), ballCellRow());
        const TileCode next = cellAhead(game.board, ballCellColumn(), ballCellRow(), d);
        switch (effectOf(next, d)) {
        case CellEffect::Roll:
            // A trap springs as the ball rolls on from it.
            if (current == HiddenTrap) return FellInTrap;
            if (current == matchingFunnel(d)) playTone(4500, 1);
            drawBall();
            stepBall(d);
            drawBall();
            stepDelay();
            break;
        case CellEffect::Goal:
            drawBall();
            stepBall(d);
            return ReachedGoal;
        case CellEffect::Portal:
            drawBall();
            stepBall(d);
            teleportBall(d);
            break;
        case CellEffect::Stop:
            playTone(37, 1);
            return Stopped;
        }
    }
}

void teleportBall(Direction d) {
    (void)d;  // the movement goes on in the same direction from the exit
    const int entryColumn = ballCellColumn();
    const int entryRow = ballCellRow();
    drawBall();
    playTone(100, 1);
    stepDelay();
    drawBall();
    int exitColumn = entryColumn;
    int exitRow = entryRow;
    portalExit(game.board, entryColumn, entryRow, exitColumn, exitRow);
    game.ballColumn = static_cast<float>(exitColumn);
    game.ballRow = static_cast<float>(exitRow);
    drawBall();
    stepDelay();
}

}  // namespace vt3
