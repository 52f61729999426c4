// The cell table of the ball's movement.
#include "play/rules.h"

namespace vt3 {

// Works out one step of a rolling ball. ballStep takes the next cell's code from cellAhead,
// effectOf turns that code and the direction into an effect, and the effect picks the kind of
// step; portalExit is asked only for a jump. No function here changes the board or keeps state, so
// the caller has to carry out the returned step itself. A tile code the table does not list stops
// the ball.
CellEffect effectOf(TileCode next, Direction d) {
    switch (next) {
        case Empty:
        case BallStart:
        case HiddenTrap: return CellEffect::Roll;
        case Wall: return CellEffect::Stop;
        case GoalUp: return d == Down ? CellEffect::Goal : CellEffect::Stop;
        case GoalDown: return d == Up ? CellEffect::Goal : CellEffect::Stop;
        case GoalLeft: return d == Right ? CellEffect::Goal : CellEffect::Stop;
        case GoalRight: return d == Left ? CellEffect::Goal : CellEffect::Stop;
        case Portal: return CellEffect::Portal;
        case FunnelUp:
        case FunnelDown:
        case FunnelLeft:
        case FunnelRight: return next == matchingFunnel(d) ? CellEffect::Roll : CellEffect::Stop;
    }
    return CellEffect::Stop;
}

// Funnels go by the direction of travel, goals by the opposite one: a ball moving Up passes
// FunnelUp but drops into GoalDown.
TileCode matchingFunnel(Direction d) {
    switch (d) {
        case Up: return FunnelUp;
        case Down: return FunnelDown;
        case Left: return FunnelLeft;
        case Right: return FunnelRight;
    }
    return FunnelUp;
}

int columnStep(Direction d) { return d == Left ? -1 : d == Right ? 1 : 0; }
int rowStep(Direction d) { return d == Up ? -1 : d == Down ? 1 : 0; }

TileCode cellAhead(const Board& board, int column, int row, Direction d) {
    const int nextColumn = column + columnStep(d);
    const int nextRow = row + rowStep(d);
    if (!Board::inPlayArea(nextColumn, nextRow)) return Wall;
    return board.at(nextColumn, nextRow);
}

BallStep ballStep(const Board& board, Cell from, Direction d) {
    BallStep step;
    // Starts as the next cell. Trap and Stop put it back to `from`, and Stop must do so after
    // atEdge, which is worked out from the next cell.
    step.cell = {from.column + columnStep(d), from.row + rowStep(d)};
    const TileCode current = board.at(from.column, from.row);
    switch (effectOf(cellAhead(board, from.column, from.row, d), d)) {
        case CellEffect::Roll:
            // The trap test looks at the cell the ball stands on, and only when
            // it is about to roll on.
            if (current == HiddenTrap) {
                step.kind = BallStep::Trap;
                step.cell = from;
            } else {
                step.kind = BallStep::Roll;
                // `current` is the cell being left, so the flag comes up on the step out of the
                // funnel, not on the step into it.
                step.funnelTone = current == matchingFunnel(d);
            }
            break;
        case CellEffect::Goal: step.kind = BallStep::Goal; break;
        case CellEffect::Portal:
            step.kind = BallStep::Jump;
            step.exit = portalExit(board, step.cell);
            break;
        case CellEffect::Stop:
            step.kind = BallStep::Stop;
            step.atEdge = !Board::inPlayArea(step.cell.column, step.cell.row);
            step.cell = from;
            break;
    }
    return step;
}

Cell portalExit(const Board& board, Cell entry) {
    Cell exit = entry;
    for (int y = 0; y < Board::rows; ++y) {
        for (int x = 0; x < Board::columns; ++x) {
            // The scan does not end at the first find, so later portals overwrite earlier ones.
            // With portals at (2,1), (5,3) and (9,3), entering (2,1) leads to (9,3), and entering
            // (9,3) leads to (5,3).
            if (board.at(x, y) == Portal && !(Cell{x, y} == entry)) exit = {x, y};
        }
    }
    return exit;
}

}  // namespace vt3
