// The title map: screen.gfx read as the start-up loader reads it, then
// drawn by the title screen.
#include "assets/loader.h"
#include "screens/title.h"
#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReaderPc reader;
    reader.begin("screen.gfx", bytesOf(data, size));
    try {
        readTitleMap();
        showTitleScreen();  // ends when it waits for a key
    } catch (const RuntimeError&) {
    } catch (const StopRun&) {
    }
    closeAllFiles();
    return 0;
}
