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

// Thrown by exitProgram (status 0) and by a host whose window is closed, so
// that destructors close files and the host shuts down cleanly. `cause` says
// which, for a replay: "quit" (the program's own exit) or "closed" (the host
// ended it: its window closed, a signal, the script's end); a watched replay
// stopped by its viewer is "stopped". Always name all three fields or the
// status alone (a string would convert to `closed`).
struct ProgramExit {
    int status = 0;
    // The player closed the window or the program was told to end (a
    // termination signal): the program does what quitting does first.
    bool closed = false;
    std::string cause = "closed";
};

}  // namespace vt3
