// A level code: whatever the text, a clear error, or a level (or pack) whose
// own code is the text read and that reads back as itself.
#include "port/level_code.h"

#include <cstdlib>

#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = bytesOf(data, size);
    port::LevelCode code;
    try {
        code = port::decodeCode(text);
    } catch (const port::LevelCodeError& e) {
        if (std::string(e.what()).empty()) std::abort();
        return 0;
    }
    const std::string again = code.pack ? port::encodePack(code.levels, code.title)
                                        : port::encodeLevel(code.levels.front());
    if (text.find(again) == std::string::npos) std::abort();
    if (!(port::decodeCode(again) == code)) std::abort();
    for (const port::CodedLevel& level : code.levels) {
        if (!port::codeProblem(level).empty()) std::abort();
        if (port::levelFromFileText(port::levelFileText(level)).cells != level.cells) std::abort();
    }
    return 0;
}
