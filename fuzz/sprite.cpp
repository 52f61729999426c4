// A sprite file: read by the game's loadSprite, then drawn twice at a few
// places, which must give back the screen it was drawn on.
#include <cstdlib>
#include <vector>

#include "assets/sprites.h"
#include "host/picture.h"
#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReaderPc reader;
    reader.begin("fuzz.gfx", bytesOf(data, size));
    const FuzzHost& host = reader.host;
    const Pc& pc = reader.pc;
    try {
        setGraphicsMode();
        Sprite sprite;
        loadSprite("fuzz.gfx", sprite);
        if (sprite.width != 11 || sprite.height != 11) std::abort();
        const std::vector<std::uint8_t> before = pc.picture(host.time).pixels;
        for (const float at : {0.0f, 10.0f, 289.0f}) {
            drawSprite(at, at / 2, sprite);
            drawSprite(at, at / 2, sprite);
        }
        if (before != pc.picture(host.time).pixels)
            std::abort();  // exclusive-or drawing undoes itself
    } catch (const RuntimeError&) {
    }
    closeAllFiles();
    return 0;
}
