// How the emulated PC ends the program: a run-time error, or a normal exit.
#pragma once

#include <stdexcept>
#include <string>

namespace vt3 {

// A failing platform operation. `what()` is the PC's own message
// ("File not found", "Illegal function call", ...); hostPath names the file
// on this machine that was involved, if any, and reason says what the host
// refused ("Permission denied", "No space left on device"), if it did.
struct RuntimeError : std::runtime_error {
    explicit RuntimeError(const std::string& message, std::string path = {}, std::string why = {})
        : std::runtime_error(message), hostPath(std::move(path)), reason(std::move(why)) {}
    std::string hostPath;
    std::string reason;
};

// What a user reads about the error besides the PC's message: " (FILE: REASON)",
// " (FILE)" or nothing.
inline std::string hostDetail(const RuntimeError& e) {
    if (e.hostPath.empty() && e.reason.empty()) return {};
    if (e.reason.empty()) return " (" + e.hostPath + ")";
    if (e.hostPath.empty()) return " (" + e.reason + ")";
    return " (" + e.hostPath + ": " + e.reason + ")";
}

// The PC's answer to an operation given a value it cannot take.
[[noreturn]] inline void illegalFunctionCall() { throw RuntimeError("Illegal function call"); }

// How a run of the program ended: the game quit, a run-time error, the host
// ended it (its window closed, a signal, the script's end), a watched replay
// stopped by its viewer, a replay that did not follow its recording, or the
// program itself broke down.
enum class RunEnd { Quit, Error, Closed, Stopped, Diverged, Failed };

// Thrown to end the program without an error, so that destructors close
// files and the host shuts down cleanly; made only by the constructors
// below, which say how it ended.
class ProgramExit {
public:
    // The game's own exit.
    static ProgramExit quit() { return {RunEnd::Quit, false}; }
    // The player closed the window or the program was told to end (a
    // termination signal): the program does what quitting does first.
    static ProgramExit closed() { return {RunEnd::Closed, true}; }
    // The host ended the run on its own (the script's end): nothing more.
    static ProgramExit endedByHost() { return {RunEnd::Closed, false}; }
    // A watched replay stopped by its viewer.
    static ProgramExit stopped() { return {RunEnd::Stopped, false}; }

    RunEnd cause() const { return cause_; }
    // Whether the program saves what quitting saves before it ends.
    bool quitsFirst() const { return quitsFirst_; }

private:
    ProgramExit(RunEnd cause, bool quitsFirst) : cause_(cause), quitsFirst_(quitsFirst) {}
    RunEnd cause_;
    bool quitsFirst_;
};

}  // namespace vt3
