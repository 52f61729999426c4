// The level tool's solver: follows the ball over a board with the game's own
// step rule (ballStep) and searches the shortest way into a goal.
#pragma once

#include <string>
#include <vector>

#include "assets/game_state.h"
#include "play/rules.h"

namespace vt3::levels {

struct Cell {
    int column = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Where one arrow press leaves the ball.
struct MoveEnd {
    enum Kind {
        Rest,     // the ball came to rest at `cell` (perhaps where it started)
        Goal,     // the ball dropped into the goal at `cell`
        Trap,     // the ball sprang the hidden trap at `cell`
        Endless,  // portals send the ball round for ever; `cell` is where it repeats
    };
    Kind kind = Rest;
    Cell cell;
    bool atEdge = false;  // Rest: the edge of the board stopped the ball
};

// Follows one move from `from` in direction `d` exactly as moveBall does.
MoveEnd followMove(const Board& board, Cell from, Direction d);

// A move seen during the search: from a reachable resting cell, one arrow.
struct SeenMove {
    Cell from;
    Direction direction = Up;
    Cell
        at;  // the trap sprung, the edge cell the ball stopped on, or where an endless move repeats
};

struct Solution {
    bool solved = false;
    std::vector<Direction> moves;  // fewest arrow presses, springing no trap
    Cell goal;
    int restingCells = 0;     // resting cells reachable without springing a trap, start included
    std::vector<Cell> traps;  // traps that can be sprung, in reading order, each once
    std::vector<SeenMove> trapMoves;
    std::vector<SeenMove> edgeStops;  // moves that end because the board's edge stopped the ball
    std::vector<SeenMove> endless;    // moves that never end
};

// Breadth-first search over the resting cells reachable from `start`.
// A move that springs a trap or never ends is not taken; a move into a goal
// ends that way. Directions are tried up, down, left, right, so the answer
// is the same on every run.
Solution solve(const Board& board, Cell start);

// "up", "down", "left", "right": the arrow names, which are also the
// headless script's key names.
const char* directionName(Direction d);
std::string movesText(const std::vector<Direction>& moves);

}  // namespace vt3::levels
