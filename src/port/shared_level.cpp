// A shared level: checked by the level tool's rules, played by the game's.
#include "port/shared_level.h"

#include <algorithm>

#include "assets/loader.h"
#include "pc/catches.h"
#include "pc/error.h"
#include "pc/pc.h"
#include "play/play.h"
#include "play/watch.h"
#include "port/board_check.h"
#include "port/decimal.h"

namespace vt3::port {

namespace {

// Thrown through the PC by the host once the level is done.
struct LevelSolved {};

// Whether the ball reached a goal, or the level was skipped.
struct GoalWatcher : PlayWatcher {
    bool reached = false;
    void rolled(Direction, MoveOutcome outcome) override {
        if (outcome == ReachedGoal) reached = true;
    }
};

}  // namespace

Board boardOf(const CodedLevel& level) {
    Board board;
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column)
            board.at(column, row) = static_cast<TileCode>(level.at(column, row));
    }
    return board;
}

std::vector<std::string> playProblems(const CodedLevel& level) {
    return levels::checkBoard(boardOf(level)).problems;
}

SharedLevelRead readSharedLevel(const std::string& code, bool tryOut) {
    SharedLevelRead read;
    const std::optional<LevelCode> readable = readCode(code, read.why);
    if (!readable) return read;
    const LevelCode& decoded = *readable;
    if (decoded.pack) {
        read.why =
            "the code holds a pack of " + decimal(decoded.levels.size()) + " levels, not one level";
        return read;
    }
    const levels::BoardCheck check = levels::checkBoard(boardOf(decoded.levels.front()));
    // A try-out needs only a ball, and no move that would hang the game.
    const bool playable = check.hasBall && std::find(check.tags.begin(), check.tags.end(),
                                                     "endless") == check.tags.end();
    if (check.ok() || (tryOut && playable)) {
        read.level = decoded.levels.front();
        return read;
    }
    read.why = "the level cannot be played:";
    for (const std::string& p : check.problems) read.why += "\n  " + p;
    return read;
}

const char* outcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Playing: return "playing";
        case LevelOutcome::Solved: return "solved";
        case LevelOutcome::Lost: return "lost";
        case LevelOutcome::GivenUp: return "given up";
        case LevelOutcome::Skipped: return "skipped";
    }
    return "playing";
}

void SharedLevelHost::endIfSolved() {
    // The game moves to the next level's password screen once the goal is
    // reached; that screen is never shown.
    if (outcome_ == LevelOutcome::Playing && game.level > 1) {
        outcome_ = LevelOutcome::Solved;
        throw LevelSolved{};
    }
}

void SharedLevelHost::poll(KeySink& keys) {
    endIfSolved();
    inner_.poll(keys);
}

void SharedLevelHost::waitUntil(double deadline, Wait kind, KeySink& keys) {
    endIfSolved();
    inner_.waitUntil(deadline, kind, keys);
}

VT3_CATCHES void playSharedLevel(float theme, LevelOutcome& outcome) {
    outcome = LevelOutcome::Playing;
    GoalWatcher goal;
    addPlayWatcher(goal);
    seedRandom(clockSeconds());
    runStartupLoader();
    game.level = 1;
    game.theme = theme;
    try {
        playGame();
        // Escape gives up (the game shows its game-over screen first); the
        // last life lost to a trap ends the level the same way. Game over
        // gives the lives back, so the last key tells which it was.
        outcome = game.lastKey == game.keyEscape ? LevelOutcome::GivenUp : LevelOutcome::Lost;
    } catch (const LevelSolved&) {
        if (!goal.reached) outcome = LevelOutcome::Skipped;
    }
    removePlayWatcher(goal);
    closeAllFiles();
    throw ProgramExit::quit();
}

}  // namespace vt3::port
