// A replay played on the headless host over the shipped data, as
// `vt3 --headless --replay` plays it, bounded in game time: however its keys
// and moments are damaged, the run ends by the game's own ways or by the
// replay parting from its recording.
#include "run/replay_run.h"

#include <cstdlib>

#include "replay/replay.h"
#include "replay/replay_host.h"
#include "support.h"

using namespace vt3;
using namespace vt3::fuzz;

namespace {

class BoundedReplayHost : public ReplayHost {
public:
    using ReplayHost::ReplayHost;
    void waitUntil(double deadline, Wait kind, ::vt3::KeySink& keys) override {
        if (now() > 120) throw StopRun{};
        ReplayHost::waitUntil(deadline, kind, keys);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    try {
        replay = parseReplay(bytesOf(data, size));
        checkReplayData(replay, dataDir());
    } catch (const ReplayError&) {
        return 0;
    }
    const fs::path home = freshDir("home");
    makeReplayHome(replay, home);
    BoundedReplayHost host(replay);
    RunSetup setup{dataDir(), std::nullopt, home};
    setup.messages = &quiet();
    try {
        // The program's own failure is a fault; a parting from the recording
        // is the replay's.
        if (checkReplayOn(host, replay, setup, true).end == RunEnd::Failed) std::abort();
    } catch (const StopRun&) {
    }
    if (leftTemporaryFiles(home)) std::abort();
    return 0;
}
