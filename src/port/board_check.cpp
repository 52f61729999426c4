// Checking a board: the ball's start, then the solver's search from it.
#include "port/board_check.h"

#include <algorithm>

#include "port/decimal.h"

namespace vt3::levels {

using port::decimal;

// Turns a board into a report: it collects the ball's starts, lets the solver search from the last
// one and words each finding as a problem. Without a start the search is skipped. Problems do not
// stop the later checks, so one board can show several, and an empty problem list is what makes
// the result ok.
std::string cellText(Cell c) {
    // Appended piece by piece: GCC 12 warns wrongly about "(" + std::string.
    std::string text = "(";
    text += decimal(c.column);
    text += ',';
    text += decimal(c.row);
    text += ')';
    return text;
}

BoardCheck checkBoard(const Board& board) {
    BoardCheck check;
    auto problem = [&check](const std::string& tag, const std::string& text) {
        // Comparing with the last tag alone is enough because problems of one kind are reported in
        // a row: two endless moves give one "endless" tag and two sentences. A new check must keep
        // its problems together too.
        if (check.tags.empty() || check.tags.back() != tag) check.tags.push_back(tag);
        check.problems.push_back(text);
    };
    // Rows outside, columns inside: this reading order decides which start comes last and so where
    // the ball begins. With starts at (5,2) and (1,7), the ball begins at (1,7).
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column) {
            if (board.at(column, row) == BallStart) check.ballStarts.push_back({column, row});
        }
    }
    if (check.ballStarts.empty()) {
        problem("no-ball", "no BallStart cell: the game has no ball to move");
        // The solution and difficulty keep their defaults here; hasBall false tells callers not to
        // use them.
        return check;
    }
    check.hasBall = true;
    // The game starts the ball on the last one it reads.
    check.start = check.ballStarts.back();
    // Extra starts are a problem but not a fatal one, so the search still runs from the chosen
    // start.
    if (check.ballStarts.size() > 1) {
        std::string cells;
        for (Cell c : check.ballStarts) {
            cells += ' ';
            cells += cellText(c);
        }
        problem("balls", decimal(check.ballStarts.size()) + " BallStart cells," + cells +
                             ": the game starts the ball on the last, " + cellText(check.start));
    }

    check.solution = solve(board, check.start);
    check.difficulty = measureDifficulty(check.solution);
    const Solution& s = check.solution;
    // One line per edge cell the ball can reach, naming the first move seen.
    std::vector<Cell> edgeCells;
    for (const SeenMove& m : s.edgeStops) {
        // Several moves can stop at the same edge cell; if two end at (0,4), only the first is
        // reported.
        if (std::find(edgeCells.begin(), edgeCells.end(), m.at) != edgeCells.end()) continue;
        edgeCells.push_back(m.at);
        problem("edge", "not enclosed: the ball reaches the edge of the board at " +
                            cellText(m.at) + " (from " + cellText(m.from) + " going " +
                            directionName(m.direction) + ")");
    }
    for (const SeenMove& m : s.endless) {
        problem("endless", std::string("from ") + cellText(m.from) + " going " +
                               directionName(m.direction) +
                               " the portals send the ball round for ever (it passes " +
                               cellText(m.at) + " again): the game would hang");
    }
    // Reported in addition to any edge or endless problems, which may explain why no solution was
    // found.
    if (!s.solved)
        problem("unsolvable",
                "unsolvable: no moves take the ball into a goal without springing a trap");
    return check;
}

}  // namespace vt3::levels
