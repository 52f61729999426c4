// The headless runner's script: the whole game on the shipped data, run by
// whatever script comes. Every script must end with one of the runner's
// exit statuses. `shot` lines are taken out: they write where they are told.
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

namespace {

// The script with every line whose first word could be "shot" made a comment.
std::string withoutShots(const std::string& script) {
    std::string out;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t start = 0;
        while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start])))
            ++start;
        std::size_t end = start;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        out += line.compare(start, end - start, "shot") == 0 ? std::string("#") : line;
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path home = freshDir("home");
    const GameRun run = runGame(withoutShots(bytesOf(data, size)), dataDir(), home);
    // The shipped data never brings a run-time error, whatever the keys.
    if (run.status < -1 || run.status == 1 || run.status > 3) std::abort();
    if (leftTemporaryFiles(home)) std::abort();
    return 0;
}
