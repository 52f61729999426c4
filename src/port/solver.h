// The level tool's solver: follows the ball over a board with the game's own
// step rule (ballStep), searches the shortest way into a goal and measures how
// hard the level is to find a way through.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "play/rules.h"

namespace vt3::levels {

using vt3::Cell;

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

    // The graph searched: the resting cells in the order found (the start
    // first), and where each arrow, in the order up, down, left, right,
    // takes the ball from each of them.
    std::vector<Cell> resting;
    std::vector<std::array<MoveEnd, 4>> arrows;
};

// Breadth-first search over the resting cells reachable from `start`.
// A move that springs a trap or never ends is not taken; a move into a goal
// ends that way. Directions are tried up, down, left, right, so the answer
// is the same on every run.
Solution solve(const Board& board, Cell start);

// How hard a solved level is to find a way through, beyond its shortest
// solution, measured on the solver's graph of resting cells.
struct Difficulty {
    bool known = false;  // the level is solved; otherwise nothing below is set
    // The presses a random player needs on average to reach a goal. Each press
    // is one of the arrows that does something from where the ball rests (an
    // arrow that leaves it on its cell is not pressed), each as likely as the
    // others; a trap, or a move into a dead end, puts the ball back on its
    // start cell. Solved exactly as a linear system, one equation per cell.
    double expectedPresses = 0;
    // Resting cells from which no moves reach a goal without springing a
    // trap, in reading order.
    std::vector<Cell> deadEnds;
    // Moves from a cell with a way to a goal into a dead end: the moves after
    // which the level is lost, in the order of the search.
    std::vector<SeenMove> losingMoves;
};

Difficulty measureDifficulty(const Solution& solution);

// "up", "down", "left", "right": the arrow names, which are also the
// headless script's key names.
const char* directionName(Direction d);
std::string movesText(const std::vector<Direction>& moves);

}  // namespace vt3::levels
