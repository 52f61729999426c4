// The level tool's check: format problems, the game's own load of the file,
// the solver and the report, for any level file.
#include "level_check.h"

#include <sstream>

#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;
using namespace vt3::levels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GamePc pc(dataDir());
    const std::string bytes = bytesOf(data, size);
    const fs::path file = freshDir("level") / "7.lev";
    writeFile(file, bytes);
    std::vector<LevelReport> reports;
    reports.push_back(checkLevel(pc, "7", file, themeOfFile(file)));
    std::ostringstream out;
    printReports(out, reports);
    (void)formatProblems(bytes);
    return 0;
}
