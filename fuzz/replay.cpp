// A replay file: read, written again, its home files put into a fresh
// folder, and checked against the shipped data. Nothing a replay holds may
// put a file outside that folder.
#include "replay/replay.h"

#include <cstdlib>
#include <set>

#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    try {
        replay = parseReplay(bytesOf(data, size));
    } catch (const ReplayError&) {
        return 0;
    }
    // What the reader took in, written again, reads back as the same.
    const std::string text = replayText(replay);
    if (replayText(parseReplay(text)) != text) std::abort();

    const fs::path folder = freshDir("replay");
    const fs::path home = folder / "home";
    fs::create_directory(home);
    std::set<std::string> homeNames;
    for (const ReplayFile& f : replay.files)
        if (f.kind == ReplayFile::Kind::Home) homeNames.insert(f.name);
    makeReplayHome(replay, home);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != home) std::abort();
    std::size_t made = 0;
    for (const auto& entry : fs::directory_iterator(home)) {
        if (!entry.is_regular_file() || !homeNames.count(entry.path().filename().string())) {
            std::abort();
        }
        ++made;
    }
    if (made != homeNames.size()) std::abort();

    try {
        checkReplayData(replay, dataDir());
    } catch (const ReplayError&) {
    }
    return 0;
}
