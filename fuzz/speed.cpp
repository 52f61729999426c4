// speed.dat: read as the start-up loader reads it, changed on the title
// screen, used for the ball's pace in play, and saved on quitting in the
// form in which it is read.
#include <cstdlib>

#include "assets/loader.h"
#include "pc/numbers.h"
#include "play/play.h"
#include "screens/title.h"
#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = bytesOf(data, size);
    static ReaderPc reader;
    reader.begin("speed.dat", bytes);
    FuzzHost& host = reader.host;
    const fs::path& home = reader.home;
    try {
        readGameSpeed();
    } catch (const RuntimeError&) {
        closeAllFiles();
        return 0;  // an empty file
    }
    // The speed changed on the title screen, then two moves on level 1.
    host.keys = {arrow('M'), arrow('K'), arrow('K'), "s", arrow('M'), arrow('P')};
    try {
        showTitleScreen();
        playGame();
    } catch (const StopRun&) {
    }
    if (readFile(home / "speed.dat") != bytes) std::abort();  // only quitting writes it
    host.keys = {"q"};
    try {
        showTitleScreen();
    } catch (const ProgramExit&) {
    }
    if (readFile(home / "speed.dat") != numberTextOf(game.gameSpeed) + " \r\n") std::abort();
    if (leftTemporaryFiles(home)) std::abort();
    return 0;
}
