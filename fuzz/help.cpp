// The help text: vthelp.txt read by the help viewer, shown, and scrolled a
// few lines down and back (where the window stops does not depend on the
// file).
#include "screens/help.h"

#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReaderPc reader;
    reader.begin("vthelp.txt", bytesOf(data, size));
    FuzzHost& host = reader.host;
    host.keys.assign(4, arrow('P'));
    host.keys.insert(host.keys.end(), 5, arrow('H'));
    host.keys.push_back("\x1b");
    try {
        showHelp();
    } catch (const RuntimeError&) {
    }
    closeAllFiles();
    return 0;
}
