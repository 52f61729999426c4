// A replay played on the headless host over the shipped data, as
// `vt3 --headless --replay` plays it, bounded in game time: however its keys
// and moments are damaged, the run ends by the game's own ways or by the
// replay parting from its recording, and within a bounded number of the
// PC's operations: a replay that keeps the game going without its time
// passing (giving up waits for keys one operation after another) is a fault.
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
    void attach(::vt3::PcView& pc) override {
        pc_ = &pc;
        ReplayHost::attach(pc);
    }
    void poll(::vt3::KeySink& keys) override {
        checkOperations();
        ReplayHost::poll(keys);
    }
    void waitUntil(double deadline, Wait kind, ::vt3::KeySink& keys) override {
        checkOperations();
        if (now() > 120) throw StopRun{};
        ReplayHost::waitUntil(deadline, kind, keys);
    }

private:
    // The whole game takes some 33000 operations; every replay is stopped
    // long before this many.
    void checkOperations() const {
        if (pc_->moment().serial > 2000000) std::abort();
    }
    ::vt3::PcView* pc_ = nullptr;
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
    setup.messages = [](const std::string&) {};
    try {
        // The program's own failure is a fault; a parting from the recording
        // is the replay's, and so is a failure of the recording's host (a script
        // line it could not run) that the replay ends with again.
        const ReplayCheck check = checkReplayOn(host, replay, setup, true);
        if (check.end == RunEnd::Failed && replay.end.how != RunEnd::Failed) std::abort();
    } catch (const StopRun&) {
    }
    if (leftTemporaryFiles(home)) std::abort();
    return 0;
}
