// The whole game over damaged data: any of the game's files replaced, then
// a fixed script through every screen (title, help, password, the last two
// levels, the ending, level 1, game over) and out by Q.
//
// The input is a list of files, each starting with a line "@@ NAME" (NAME
// a short lower-case name with an extension, such as 1.lev or ball.gfx)
// followed by its bytes up to the next such line.
#include <cstdlib>
#include <regex>
#include <string>

#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

namespace {

const char* const script =
    "idle\nkey right left l\nidle\n"
    "key i\nidle\nkey down down down pgdn\nidle\nkey up\nidle\nkey esc\nidle\n"
    "key p\ntype hublomestri\nkey enter\nidle\nkey space\nidle\n"
    "key right\nidle\nkey m\nidle\nkey down\nidle\nkey m\nrun 3\nidle\nkey esc\nidle\n"
    "key s\nidle\nkey right\nidle\nkey down\nidle\nkey left\nidle\nkey up\nidle\n"
    "key esc\nidle\nkey q\n";

bool safeName(const std::string& name) {
    static const std::regex pattern("[a-z0-9]{1,8}\\.[a-z]{3}");
    return std::regex_match(name, pattern);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path home = freshDir("home");
    const std::string input = bytesOf(data, size);
    std::size_t at = input.rfind("@@ ", 0) == 0 ? 0 : input.find("\n@@ ");
    while (at != std::string::npos) {
        if (input[at] == '\n') ++at;
        const std::size_t nameEnd = input.find('\n', at);
        if (nameEnd == std::string::npos) break;
        const std::string name = input.substr(at + 3, nameEnd - at - 3);
        const std::size_t next = input.find("\n@@ ", nameEnd);
        const std::size_t end = next == std::string::npos ? input.size() : next;
        if (safeName(name)) writeFile(home / name, input.substr(nameEnd + 1, end - nameEnd - 1));
        at = next;
    }
    const GameRun run = runGame(script, dataDir(), home);
    if (run.status == 2) std::abort();  // the script is fixed and right
    if (leftTemporaryFiles(home)) std::abort();
    return 0;
}
