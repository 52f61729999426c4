// How the emulated PC ends the program: a run-time error, or a normal exit.
#pragma once

#include <stdexcept>
#include <string>

namespace vt3 {

// A failing platform operation. `what()` is the PC's own message
// ("File not found", "Illegal function call", ...); hostPath names the file
// on this machine that was involved, if any.
struct RuntimeError : std::runtime_error {
    explicit RuntimeError(const std::string& message, std::string path = {})
        : std::runtime_error(message), hostPath(std::move(path)) {}
    std::string hostPath;
};

// The PC's answer to an operation given a value it cannot take.
[[noreturn]] inline void illegalFunctionCall() { throw RuntimeError("Illegal function call"); }

// Thrown by exitProgram (status 0) and by a host whose window is closed, so
// that destructors close files and the host shuts down cleanly.
struct ProgramExit {
    int status = 0;
};

}  // namespace vt3
