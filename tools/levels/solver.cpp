// The solver: one move is a run of ballStep calls, the same steps that
// moveBall takes, and the search is breadth first over resting cells.
#include "solver.h"

#include <algorithm>
#include <array>
#include <deque>

namespace vt3::levels {

namespace {

constexpr int cellCount = Board::columns * Board::rows;
constexpr std::array<Direction, 4> directions{Up, Down, Left, Right};

int indexOf(Cell c) { return c.row * Board::columns + c.column; }
Cell cellOf(int index) { return {index % Board::columns, index / Board::columns}; }

}  // namespace

MoveEnd followMove(const Board& board, Cell from, Direction d) {
    // Within one move the direction never changes, so the ball's cell alone
    // decides what follows: standing on a cell a second time means the move
    // goes round for ever.
    std::array<bool, cellCount> visited{};
    Cell at = from;
    visited[indexOf(at)] = true;
    for (;;) {
        const BallStep step = ballStep(board, at.column, at.row, d);
        switch (step.kind) {
            case BallStep::Roll: at = {step.column, step.row}; break;
            case BallStep::Jump: at = {step.exitColumn, step.exitRow}; break;
            case BallStep::Trap: return {MoveEnd::Trap, {step.column, step.row}, false};
            case BallStep::Goal: return {MoveEnd::Goal, {step.column, step.row}, false};
            case BallStep::Stop: return {MoveEnd::Rest, at, step.atEdge};
        }
        if (visited[indexOf(at)]) return {MoveEnd::Endless, at, false};
        visited[indexOf(at)] = true;
    }
}

Solution solve(const Board& board, Cell start) {
    Solution result;
    std::array<int, cellCount> parent;
    std::array<Direction, cellCount> arrow{};
    parent.fill(-2);  // -2: not reached; -1: the start
    std::array<bool, cellCount> trapSeen{};
    int goalParent = -2;
    Direction goalArrow = Up;

    std::deque<int> queue{indexOf(start)};
    parent[indexOf(start)] = -1;
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        ++result.restingCells;
        const Cell from = cellOf(index);
        for (Direction d : directions) {
            const MoveEnd end = followMove(board, from, d);
            switch (end.kind) {
                case MoveEnd::Rest:
                    if (end.atEdge) result.edgeStops.push_back({from, d, end.cell});
                    if (parent[indexOf(end.cell)] == -2) {
                        parent[indexOf(end.cell)] = index;
                        arrow[indexOf(end.cell)] = d;
                        queue.push_back(indexOf(end.cell));
                    }
                    break;
                case MoveEnd::Goal:
                    // Cells leave the queue in order of distance, so the first
                    // goal found is one of the nearest.
                    if (goalParent == -2) {
                        goalParent = index;
                        goalArrow = d;
                        result.goal = end.cell;
                    }
                    break;
                case MoveEnd::Trap:
                    result.trapMoves.push_back({from, d, end.cell});
                    trapSeen[indexOf(end.cell)] = true;
                    break;
                case MoveEnd::Endless: result.endless.push_back({from, d, end.cell}); break;
            }
        }
    }

    for (int i = 0; i < cellCount; ++i) {
        if (trapSeen[i]) result.traps.push_back(cellOf(i));
    }
    if (goalParent != -2) {
        result.solved = true;
        result.moves.push_back(goalArrow);
        for (int i = goalParent; parent[i] != -1; i = parent[i]) result.moves.push_back(arrow[i]);
        std::reverse(result.moves.begin(), result.moves.end());
    }
    return result;
}

const char* directionName(Direction d) {
    switch (d) {
        case Up: return "up";
        case Down: return "down";
        case Left: return "left";
        case Right: return "right";
    }
    return "?";
}

std::string movesText(const std::vector<Direction>& moves) {
    std::string text;
    for (Direction d : moves) {
        if (!text.empty()) text += ' ';
        text += directionName(d);
    }
    return text;
}

}  // namespace vt3::levels
