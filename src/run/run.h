// One run of the game on a host: the game's own flow on a fresh PC, and how
// the run ended, with the program's exit status. Every front end (the
// desktop, the page), the fuzz harnesses and the replay checks run the game
// through here.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "pc/error.h"
#include "pc/pc.h"
#include "port/splits.h"

namespace vt3 {

// The game's own flow: seed the random generator, run the start-up loader,
// then the title screen and play for ever. Only the title screen ends it
// (by an exception).
[[noreturn]] void playFromTheStart();
// Its start: the random generator seeded, the start-up loader run.
void startGame();

// Writes a message line to the standard error (without the C++ streams,
// which the page would otherwise carry for this alone).
void sayOnStandardError(const std::string& line);

// What a run is played on.
struct RunSetup {
    std::filesystem::path dataDir;                // the shipped data, read only
    std::optional<std::filesystem::path> levels;  // a level pack over it
    std::filesystem::path userDir;                // where the game writes
    // A run-time error waits for a key before the run ends, as on the PC.
    bool keyAfterError = false;
    // Where the program says what went wrong: each message a whole line.
    std::function<void(const std::string& line)> messages = sayOnStandardError;
    // The practice aids are on (restart, undo, hint, level select...).
    bool practice = false;
};

// What goes with a run besides the game (a recorder, a replay's check): told
// when the PC starts, and how the run ended while the PC is still there.
struct RunHooks {
    std::function<void(Pc&)> started;
    std::function<void(Pc&, RunEnd how, const std::string& message)> ended;
    std::function<void(const std::string& aid)> aidUsed;  // with practice: each aid used
    std::vector<Split>* splits = nullptr;                 // set to the run's splits at its end
};

// How a run ended: the way, the message that goes with it (a run-time
// error's, a broken script line's...), and the program's exit status: 0
// when the game quits or the host ends it, 1 after a run-time error, a
// replay that parts from its recording or a failure of the program itself,
// or the status of a host's own failure (HostFailure: 2 for a bad script
// line, 3 when a script's idle never comes).
struct RunResult {
    RunEnd end = RunEnd::Quit;
    std::string message;
    int status = 0;
};

// Runs `flow` (the game's own, unless told otherwise) on a PC of this host,
// from the game's state as at a start, until it ends; says what went wrong,
// if anything. An exception that is not an end of the game's (a harness's
// own stop) goes through untouched.
RunResult runOn(Host& host, const RunSetup& setup, const RunHooks& hooks = {},
                const std::function<void()>& flow = playFromTheStart);

}  // namespace vt3
