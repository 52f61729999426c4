// The level tool's solver on small levels that each show one rule of the
// ball.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level_check.h"
#include "levels_fixture.h"
#include "port/solver.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3::levels_test {

TEST_F(LevelsTest, EachGoalTakesTheBallFromOneSideOnly) {
    const auto room = load("room.lev");
    ASSERT_EQ(room.start, (Cell{10, 9}));
    struct Case {
        TileCode goal;
        Direction takes;  // the one direction of a ball it takes
    };
    const Case cases[] = {{GoalUp, Down}, {GoalDown, Up}, {GoalLeft, Right}, {GoalRight, Left}};
    for (const Case& c : cases) {
        for (Direction d : {Up, Down, Left, Right}) {
            SCOPED_TRACE("goal " + std::to_string(c.goal) + ", ball going " +
                         levels::directionName(d));
            // The goal three cells away in the ball's way.
            Board board = room.board;
            const Cell goal{10 + 3 * columnStep(d), 9 + 3 * rowStep(d)};
            board.at(goal.column, goal.row) = c.goal;
            const MoveEnd end = levels::followMove(board, room.start, d);
            if (d == c.takes) {
                expectEnd(end, MoveEnd::Goal, goal);
            } else {
                expectEnd(end, MoveEnd::Rest, {goal.column - columnStep(d), goal.row - rowStep(d)});
            }
        }
    }
}

TEST_F(LevelsTest, RollingAcrossATrapSpringsIt) {
    const auto level = load("trap_crossed.lev");
    expectEnd(levels::followMove(level.board, level.start, Right), MoveEnd::Trap, {5, 9});

    const levels::LevelReport report = check("trap_crossed.lev");
    EXPECT_TRUE(report.ok()) << report.problems.front();
    EXPECT_EQ(report.solution.traps, (std::vector<Cell>{{5, 9}}));
    // The shortest way that springs nothing goes round the trap.
    EXPECT_EQ(levels::movesText(report.solution.moves), "down right up");
    // Played back move by move, the solution ends in the goal and nowhere else.
    Cell at = level.start;
    for (std::size_t i = 0; i < report.solution.moves.size(); ++i) {
        const MoveEnd end = levels::followMove(level.board, at, report.solution.moves[i]);
        ASSERT_EQ(end.kind, i + 1 < report.solution.moves.size() ? MoveEnd::Rest : MoveEnd::Goal);
        at = end.cell;
    }
    EXPECT_EQ(at, (Cell{28, 8}));
}

TEST_F(LevelsTest, ATrapRestedOnSpringsOnlyWhenTheBallRollsOn) {
    const auto level = load("trap_rest.lev");
    // The wall after the trap stops the ball on it: nothing sprung yet.
    const MoveEnd onTrap = levels::followMove(level.board, level.start, Right);
    expectEnd(onTrap, MoveEnd::Rest, {8, 9});
    ASSERT_EQ(level.board.at(8, 9), HiddenTrap);
    // Sent sideways into a wall it stays and is safe; rolling on springs it.
    expectEnd(levels::followMove(level.board, onTrap.cell, Up), MoveEnd::Rest, {8, 9});
    expectEnd(levels::followMove(level.board, onTrap.cell, Right), MoveEnd::Rest, {8, 9});
    expectEnd(levels::followMove(level.board, onTrap.cell, Down), MoveEnd::Trap, {8, 9});
    expectEnd(levels::followMove(level.board, onTrap.cell, Left), MoveEnd::Trap, {8, 9});
    const levels::LevelReport report = check("trap_rest.lev");
    EXPECT_EQ(report.solution.traps, (std::vector<Cell>{{8, 9}}));
    EXPECT_EQ(report.solution.restingCells,
              3);  // the start, the trap, the wall's end of the corridor
}

TEST_F(LevelsTest, LeavingATrapStraightIntoAGoalSpringsNothing) {
    const levels::LevelReport report = check("trap_goal.lev");
    ASSERT_TRUE(report.ok()) << report.problems.front();
    EXPECT_EQ(report.solution.moves, (std::vector<Direction>{Right}));
    EXPECT_EQ(report.solution.goal, (Cell{9, 9}));
    EXPECT_TRUE(report.solution.traps.empty());
}

TEST_F(LevelsTest, PortalsLeadToTheLastOtherPortalInReadingOrder) {
    const auto level = load("portals_three.lev");
    // Portals (6,3), (15,9), (10,15): the first and the second lead to the
    // third, the third to the second; the ball rolls on in its direction.
    expectEnd(levels::followMove(level.board, level.start, Right), MoveEnd::Rest, {28, 15});
    expectEnd(levels::followMove(level.board, {28, 15}, Left), MoveEnd::Rest, {1, 9});
    expectEnd(levels::followMove(level.board, {1, 9}, Right), MoveEnd::Rest, {28, 15});
}

TEST_F(LevelsTest, ASinglePortalLetsTheBallOutOfItself) {
    const auto level = load("portal_one.lev");
    const BallStep jump = ballStep(level.board, {9, 9}, Right);
    ASSERT_EQ(jump.kind, BallStep::Jump);
    EXPECT_EQ(jump.exit, (Cell{10, 9}));
    // The wall after the portal stops the ball on it; it can roll off again.
    expectEnd(levels::followMove(level.board, level.start, Right), MoveEnd::Rest, {10, 9});
    expectEnd(levels::followMove(level.board, {10, 9}, Left), MoveEnd::Rest, {1, 9});
}

TEST_F(LevelsTest, APortalLoopIsAMoveThatNeverEnds) {
    const auto level = load("portal_loop.lev");
    // Into (5,3), out at the last portal (11,9), whose neighbour (10,9) leads back to it.
    expectEnd(levels::followMove(level.board, level.start, Left), MoveEnd::Endless, {11, 9});
    const levels::LevelReport report = check("portal_loop.lev");
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.tags, (std::vector<std::string>{"endless"}));
    EXPECT_TRUE(mentions(report.problems, "from (8,3) going left")) << report.problems.front();
    EXPECT_EQ(report.solution.moves, (std::vector<Direction>{Right}));  // the way that does end
}

TEST_F(LevelsTest, AFunnelColumnLetsTheBallThroughOneWayOnly) {
    const auto level = load("funnels.lev");
    expectEnd(levels::followMove(level.board, level.start, Up), MoveEnd::Rest, {10, 4});
    expectEnd(levels::followMove(level.board, {10, 4}, Down), MoveEnd::Rest, {10, 9});
    const BallStep outOfFunnel = ballStep(level.board, {10, 11}, Up);
    EXPECT_EQ(outOfFunnel.kind, BallStep::Roll);
    EXPECT_TRUE(outOfFunnel.funnelTone);
}

TEST_F(LevelsTest, CheckFailsALevelWhoseBallReachesTheEdge) {
    const levels::LevelReport report = check("edge.lev");
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.tags, (std::vector<std::string>{"edge"}));
    EXPECT_TRUE(mentions(report.problems, "edge of the board at (29,9)"))
        << report.problems.front();
    EXPECT_TRUE(report.solution.solved);
}

TEST_F(LevelsTest, CheckFailsAnUnsolvableLevel) {
    const levels::LevelReport report = check("unsolvable.lev");
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.tags, (std::vector<std::string>{"unsolvable"}));
    EXPECT_FALSE(report.solution.solved);
    EXPECT_EQ(report.solution.restingCells, 3);
}

TEST_F(LevelsTest, LeadingBlanksAndACommaAreReportedAndReadAsTheGameReadsThem) {
    const levels::LevelReport report = check("format.lev");
    ASSERT_TRUE(report.loaded);
    EXPECT_TRUE(mentions(report.problems, "line 5: starts with 2 blank(s)"));
    EXPECT_TRUE(mentions(report.problems, "line 8: comma at column 16"));
    const std::string wall(30, '1');
    const std::string side = "1" + std::string(28, '0') + "1";
    // Line 5 lost its two blanks: everything moved two columns left.
    EXPECT_EQ(rowText(report.board, 4), "0008" + std::string(23, '0') + "100");
    // The comma cut line 8 in two rows; the file's last line is not read.
    EXPECT_EQ(rowText(report.board, 7), "1" + std::string(29, '0'));
    EXPECT_EQ(rowText(report.board, 8), std::string(14, '0') + "1" + std::string(15, '0'));
    EXPECT_EQ(rowText(report.board, 9), side);
    EXPECT_EQ(rowText(report.board, 18), side);
    EXPECT_EQ(rowText(report.board, 0), wall);
    // Without its bottom wall the board lets the ball out.
    EXPECT_TRUE(mentions(report.problems, "edge of the board at (3,18)"));
}

TEST_F(LevelsTest, OfTwoBallStartsTheLaterIsUsed) {
    const levels::LevelReport report = check("two_balls.lev");
    EXPECT_EQ(report.tags, (std::vector<std::string>{"balls"}));
    EXPECT_EQ(report.start, (Cell{20, 12}));
    EXPECT_TRUE(mentions(report.problems, "(5,4) (20,12)"));
    EXPECT_EQ(report.solution.moves, (std::vector<Direction>{Up}));
}

// random_player.lev: a corridor with the goal at its left end (1,9) and the
// start S (4,9) in it. Under S a down-funnel drops into a pit it never leaves.
// From the corridor's right end B (9,9) the ball goes up onto a trap D (9,7),
// beside a goal open to it, or down to F (9,10), and from F right to G (10,10).
// With x the start's expected presses and each useful arrow equally likely:
//   D = 1 + (0 + x) / 2                  left into the goal, down springs the trap
//   G = 1 + F,  F = 1 + (D + G) / 2      so F = 3 + D
//   B = 1 + (0 + D + F) / 3
//   x = 1 + (0 + B + x) / 3              up does nothing; down: the pit, back to S
// gives x = 17/5. Without the trap D's down goes to F and x = 25/6; with a
// wall for the funnel S has no dead end to fall into and x = 14/5.
TEST_F(LevelsTest, TheRandomPlayersPressesAreSolvedExactly) {
    const auto level = load("random_player.lev");
    struct Case {
        const char* what;
        Cell changed;
        TileCode to;
        double presses;
        std::vector<Cell> deadEnds;
        std::size_t losingMoves;
    };
    const std::vector<Cell> pit{{1, 11}, {4, 11}, {8, 11}};
    const Case cases[] = {
        {"as drawn", {9, 7}, HiddenTrap, 17.0 / 5, pit, 1},
        {"no trap", {9, 7}, Empty, 25.0 / 6, pit, 1},
        {"no funnel", {4, 10}, Wall, 14.0 / 5, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board = level.board;
        board.at(c.changed.column, c.changed.row) = c.to;
        const levels::Difficulty d = levels::measureDifficulty(levels::solve(board, level.start));
        ASSERT_TRUE(d.known);
        EXPECT_NEAR(d.expectedPresses, c.presses, 1e-12);
        EXPECT_EQ(d.deadEnds, c.deadEnds);
        ASSERT_EQ(d.losingMoves.size(), c.losingMoves);
        if (c.losingMoves > 0) {
            EXPECT_EQ(d.losingMoves[0].from, level.start);
            EXPECT_EQ(d.losingMoves[0].direction, Down);
            EXPECT_EQ(d.losingMoves[0].at, (Cell{4, 11}));
        }
    }
    // An unsolvable level has no such figure.
    EXPECT_FALSE(check("unsolvable.lev").difficulty.known);
}

}  // namespace vt3::levels_test
