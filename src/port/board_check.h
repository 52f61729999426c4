// Checking a board as the game has read it: where the ball starts, and what
// the solver finds there (the problems that make a level broken or
// unsolvable, the shortest solution, how hard it is). Needs no PC, so the
// game and the page's editor use it too.
#pragma once

#include <string>
#include <vector>

#include "port/solver.h"

namespace vt3::levels {

struct BoardCheck {
    bool hasBall = false;
    Cell start;  // where the game starts the ball: the last BallStart read
    std::vector<Cell> ballStarts;
    Solution solution;                  // when there is a ball
    Difficulty difficulty;              // when solved
    std::vector<std::string> tags;      // short names of the problems
    std::vector<std::string> problems;  // one sentence each

    bool ok() const { return problems.empty(); }
};

BoardCheck checkBoard(const Board& board);

// "(column,row)", counted from 0 as the game's state line does.
std::string cellText(Cell c);

}  // namespace vt3::levels
