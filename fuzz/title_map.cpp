// The title map: screen.gfx read as the start-up loader reads it, then
// drawn by the title screen.
#include "assets/loader.h"
#include "screens/title.h"
#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GameState& loaded = loadedGame();
    static const fs::path home = freshDir("home");
    writeFile(home / "screen.gfx", bytesOf(data, size));
    static FuzzHost host;
    static Pc pc(host, dataDir(), home);
    Pc::setCurrent(&pc);
    host.waits = 0;
    game = loaded;
    try {
        readTitleMap();
        showTitleScreen();  // ends when it waits for a key
    } catch (const RuntimeError&) {
    } catch (const StopRun&) {
    }
    closeAllFiles();
    return 0;
}
