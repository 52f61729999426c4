// DOS paths: a path to read and a path to write (the input's first line and
// the rest), resolved by the drive onto its two host directories. Nothing
// outside the user directory may change, and what was written under a name
// must read back under the same name.
#include <cstdlib>

#include "tree.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DriveTree tree;
    tree.resetUser();
    const std::string input = bytesOf(data, size);
    const std::size_t newline = input.find('\n');
    const std::string readPath = input.substr(0, newline);
    const std::string writePath =
        newline == std::string::npos ? readPath : input.substr(newline + 1);
    {
        Drive drive(tree.game(), tree.user());
        (void)drive.findForReading(readPath);
        try {
            drive.openForReading(readPath);
            for (int i = 0; i < 100 && !drive.atEndOfFile(); ++i) (void)drive.readLine();
        } catch (const RuntimeError&) {
        }
        drive.closeAll();
        bool written = false;
        try {
            drive.openForWriting(writePath);
            drive.write("written\r\n");
            drive.closeAll();
            written = true;
        } catch (const RuntimeError&) {
            drive.closeAll();
        }
        if (written) {
            drive.openForReading(writePath);
            if (drive.readLine() != "written") std::abort();
            drive.closeAll();
        }
    }
    tree.check();
    return 0;
}
