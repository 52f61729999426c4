// reached.dat: any bytes are read back as levels from 1 to 22 with level 1
// among them, or refused with a line number; what is read is written in a
// form that reads back the same.
#include "port/reached.h"

#include <cstdlib>
#include <string>

using namespace vt3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::set<int> levels;
    try {
        levels = parseReachedLevels(bytes);
    } catch (const ReachedLevelsError& e) {
        if (std::string(e.what()).rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    if (!levels.count(1) || *levels.begin() < 1 || *levels.rbegin() > 22) std::abort();
    if (parseReachedLevels(reachedLevelsText(levels)) != levels) std::abort();
    return 0;
}
