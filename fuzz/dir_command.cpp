// The command line of runCommand: only "dir PATTERN > FILE" is understood,
// and whatever the line holds, nothing outside the user directory changes.
#include <cstdlib>

#include "tree.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DriveTree tree;
    tree.resetUser();
    {
        Drive drive(tree.game(), tree.user());
        try {
            drive.runCommand(bytesOf(data, size));
        } catch (const RuntimeError&) {
        }
    }
    tree.check();
    return 0;
}
