// The ball's rules: what a cell does to a ball moving into it. The play loop
// and the level tool both ask these functions, so they cannot disagree.
#pragma once

#include "assets/game_state.h"

namespace vt3 {

enum Direction { Up = 1, Down = 2, Left = 3, Right = 4 };

enum MoveOutcome { Stopped, ReachedGoal, FellInTrap };

// What the next cell does to a ball moving in a direction.
enum class CellEffect {
    Roll,    // the ball steps into it and rolls on
    Stop,    // the ball stays where it is
    Goal,    // the ball drops into it: the level is done
    Portal,  // the ball enters it and jumps to another portal
};

CellEffect effectOf(TileCode next, Direction d);

// The funnel a ball moving in `d` may roll through.
TileCode matchingFunnel(Direction d);

int columnStep(Direction d);
int rowStep(Direction d);

// The cell ahead of (column, row) in the ball's way. Outside the play area
// the board's edge acts as a wall, so no level can send the ball off the
// screen.
TileCode cellAhead(const Board& board, int column, int row, Direction d);

// One step of a rolling ball from a cell in direction d: what the next cell
// does to it and where the ball goes. The game's moveBall and the level
// tool's solver both follow the ball with this.
struct BallStep {
    enum Kind {
        Roll,  // into the next cell, `cell`, and on
        Trap,  // the ball stands on a hidden trap at `cell` and would roll on: sprung
        Goal,  // into the goal at `cell`: the level is done
        Jump,  // into the portal at `cell`, out at `exit`
        Stop,  // the ball stays at `cell`; atEdge when the board's edge stopped it
    };
    Kind kind = Stop;
    Cell cell;
    Cell exit;
    bool funnelTone = false;  // Roll out of the matching funnel
    bool atEdge = false;
};

BallStep ballStep(const Board& board, Cell from, Direction d);

// The exit of a jump into the portal at `entry`: the last other portal in
// reading order (rows top to bottom, columns left to right), or the entry
// portal itself when there is no other.
Cell portalExit(const Board& board, Cell entry);

}  // namespace vt3
