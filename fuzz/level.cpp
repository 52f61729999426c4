// A level file: loaded by the game's own loadLevel over the shipped sprites,
// then the ball sent off in each direction from its start.
#include "assets/level.h"

#include "play/movement.h"
#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReaderPc reader;
    reader.begin("1.lev", bytesOf(data, size));
    FuzzHost& host = reader.host;
    // Enough for any move that ends: a ball crosses fewer than 600 cells.
    host.maxWaits = 3000;
    game.level = 1;
    game.theme = 1;
    try {
        loadLevel();
        closeAllFiles();
        if (levelHasBall()) {
            for (const Direction d : {Up, Down, Left, Right}) {
                host.waits = 0;
                try {
                    moveBall(d);
                } catch (const StopRun&) {
                    // Portals that send the ball round for ever.
                }
                game.ballColumn = game.startColumn;
                game.ballRow = game.startRow;
            }
        }
    } catch (const RuntimeError&) {
    }
    closeAllFiles();
    return 0;
}
