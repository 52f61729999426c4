// A shared level (from a level code) played on its own: the game's start-up,
// then the game's own play loop on that one level, with its theme and the
// game's lives; the run ends when the level is solved, lost or given up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "host/host.h"
#include "port/level_code.h"

namespace vt3::port {

// The board the game reads from the level's file.
Board boardOf(const CodedLevel& level);

// What keeps a level from being played as a shared level, one sentence each
// as the level tool says it (no ball, several, an edge the ball reaches, an
// endless move, unsolvable); none for a level the tool proves solvable.
std::vector<std::string> playProblems(const CodedLevel& level);

// The level of a code that is to be played, or why it cannot be (a sentence
// for the player, the level tool's problems on lines of their own). A
// try-out of a level being drawn plays any level with a ball and no endless
// move; a shared level must be one the tool proves solvable.
struct SharedLevelRead {
    std::optional<CodedLevel> level;
    std::string why;
};
SharedLevelRead readSharedLevel(const std::string& code, bool tryOut = false);

// Skipped: the game's own key that completes a level (m) ended it.
enum class LevelOutcome { Playing, Solved, Lost, GivenUp, Skipped };
// "solved", "lost", "given up", "skipped"
const char* outcomeName(LevelOutcome outcome);

// Hands everything to `inner`, and ends the run (from the game's first
// keyboard poll or wait after it) once the game has gone past level 1, where
// the shared level is played.
class SharedLevelHost : public ForwardingHost {
public:
    SharedLevelHost(Host& inner, LevelOutcome& outcome)
        : ForwardingHost(inner), outcome_(outcome) {}
    void poll(KeySink& keys) override;
    void waitUntil(double deadline, Wait kind, KeySink& keys) override;

private:
    void endIfSolved();
    LevelOutcome& outcome_;
};

// The game's flow for a shared level, whose file is level 1 of the PC's
// level pack: seeds the random generator, runs the start-up loader, shows
// the level in `theme` and plays it. Ends the program (ProgramExit, status
// 0) with `outcome` set, however the level ends.
[[noreturn]] void playSharedLevel(float theme, LevelOutcome& outcome);

}  // namespace vt3::port
