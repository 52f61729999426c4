// Runs the built game with the headless runner, for tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vt3::test {

struct Vt3Run {
    std::string out;  // standard output and standard error
    int status = -1;  // the exit status
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a shell command line, taking its standard output and standard error.
inline Vt3Run runCommandLine(const std::string& command) {
    Vt3Run run;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// Runs `vt3 --headless OPTIONS` from the tests folder with `script` as its
// script.
inline Vt3Run runVt3(const std::string& options, const std::string& script) {
    static int serial = 0;
    const std::filesystem::path scriptFile =
        std::filesystem::temp_directory_path() /
        ("vt3-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".script");
    writeFile(scriptFile, script);
    const std::string command = "cd '" + std::string(VT3_TESTS_DIR) + "' && '" +
                                std::string(VT3_BINARY_DIR) + "/vt3' --headless --script '" +
                                scriptFile.string() + "' " + options;
    const Vt3Run run = runCommandLine(command);
    std::filesystem::remove(scriptFile);
    return run;
}

}  // namespace vt3::test
