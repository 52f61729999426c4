// The solver: one move is a run of ballStep calls, the same steps that
// moveBall takes, and the search is breadth first over resting cells. The
// random player's presses are solved on the graph that search leaves.
#include "port/solver.h"

#include <algorithm>
#include <array>
#include <cmath>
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
        const BallStep step = ballStep(board, at, d);
        switch (step.kind) {
            case BallStep::Roll: at = step.cell; break;
            case BallStep::Jump: at = step.exit; break;
            case BallStep::Trap: return {MoveEnd::Trap, step.cell, false};
            case BallStep::Goal: return {MoveEnd::Goal, step.cell, false};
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
        result.resting.push_back(from);
        result.arrows.emplace_back();
        for (std::size_t a = 0; a < directions.size(); ++a) {
            const Direction d = directions[a];
            const MoveEnd end = followMove(board, from, d);
            result.arrows.back()[a] = end;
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

Difficulty measureDifficulty(const Solution& solution) {
    Difficulty result;
    if (!solution.solved) return result;
    result.known = true;
    const std::size_t n = solution.resting.size();
    std::array<int, cellCount> number;
    number.fill(-1);
    for (std::size_t i = 0; i < n; ++i) number[indexOf(solution.resting[i])] = static_cast<int>(i);

    // The arrows that do something: the ball goes to another resting cell,
    // into a goal or onto a sprung trap. `to` is the cell's number, -1 for a
    // goal, -2 for a trap.
    struct Arrow {
        Direction direction;
        int to;
    };
    std::vector<std::vector<Arrow>> moves(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t a = 0; a < directions.size(); ++a) {
            const MoveEnd& end = solution.arrows[i][a];
            switch (end.kind) {
                case MoveEnd::Rest:
                    if (!(end.cell == solution.resting[i]))
                        moves[i].push_back({directions[a], number[indexOf(end.cell)]});
                    break;
                case MoveEnd::Goal: moves[i].push_back({directions[a], -1}); break;
                case MoveEnd::Trap: moves[i].push_back({directions[a], -2}); break;
                case MoveEnd::Endless: break;  // a broken level; the game would hang
            }
        }
    }

    // Live cells: a goal can be reached from them without springing a trap.
    std::vector<bool> live(n, false);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (live[i]) continue;
            for (const Arrow& m : moves[i]) {
                if (m.to == -1 || (m.to >= 0 && live[static_cast<std::size_t>(m.to)])) {
                    live[i] = grew = true;
                    break;
                }
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!live[i]) result.deadEnds.push_back(solution.resting[i]);
        if (!live[i]) continue;
        for (const Arrow& m : moves[i]) {
            if (m.to >= 0 && !live[static_cast<std::size_t>(m.to)])
                result.losingMoves.push_back({solution.resting[i], m.direction,
                                              solution.resting[static_cast<std::size_t>(m.to)]});
        }
    }
    std::sort(result.deadEnds.begin(), result.deadEnds.end(),
              [](Cell a, Cell b) { return indexOf(a) < indexOf(b); });

    // E(c) = 1 + the mean of E over where c's arrows lead, with E = 0 in a
    // goal and E(start) after a trap or in a dead end. Unknowns: the live
    // cells; the start (number 0) is one of them.
    std::vector<int> row(n, -1);
    int unknowns = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (live[i]) row[i] = unknowns++;
    }
    const auto size = static_cast<std::size_t>(unknowns);
    std::vector<std::vector<long double>> a(size, std::vector<long double>(size + 1, 0));
    for (std::size_t i = 0; i < n; ++i) {
        if (!live[i]) continue;
        std::vector<long double>& eq = a[static_cast<std::size_t>(row[i])];
        const long double share = 1.0L / static_cast<long double>(moves[i].size());
        eq[static_cast<std::size_t>(row[i])] += 1;
        eq[size] = 1;
        for (const Arrow& m : moves[i]) {
            if (m.to == -1) continue;
            const bool back = m.to == -2 || !live[static_cast<std::size_t>(m.to)];
            const int column = back ? row[0] : row[static_cast<std::size_t>(m.to)];
            eq[static_cast<std::size_t>(column)] -= share;
        }
    }
    // Gaussian elimination with partial pivoting.
    for (std::size_t c = 0; c < size; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < size; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        }
        std::swap(a[c], a[pivot]);
        for (std::size_t r = 0; r < size; ++r) {
            if (r == c || a[r][c] == 0) continue;
            const long double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= size; ++k) a[r][k] -= f * a[c][k];
        }
    }
    const auto start = static_cast<std::size_t>(row[0]);
    result.expectedPresses = static_cast<double>(a[start][size] / a[start][start]);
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
