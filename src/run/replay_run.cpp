// Recording, checking and watching replays.
#include "run/replay_run.h"

#include <limits>
#include <utility>

#include "assets/game_state.h"
#include "assets/state_text.h"
#include "pc/catches.h"
#include "pc/exact_decimal.h"
#include "replay/replay_recorder.h"

namespace vt3 {

// Puts replays around runOn by way of its hooks. Recording lets a ReplayRecorder watch the PC from
// its start and writes the replay when the run ends. Checking plays a replay through a ReplayHost
// while a second recorder makes a new replay of that run, and with verify the two are compared.
// Watching plays through a ReplayHost that also has a window, with no recorder. Both playbacks
// take the practice and key-after-error settings from the replay, not from the caller's setup.
const char* const replayProgramName = "vt3 " VT3_VERSION;

namespace {

// One line, whatever the message holds.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// A replay plays on as its recording's host did: a run-time error in the
// window waited for a key.
// A practice replay plays with the aids on, a replay without practice
// without them.
RunSetup asRecorded(const Replay& replay, RunSetup setup) {
    // Any host but "headless" counts as one that waited. The setup is a copy, so the caller's own
    // is unchanged.
    setup.keyAfterError = replay.host != "headless";
    setup.practice = replay.practice;
    return setup;
}

}  // namespace

RunResult recordRun(Host& host, const char* hostKind, const RunSetup& setup,
                    const std::filesystem::path& file) {
    // Declared outside the run because it must outlive the PC, which is local to runOn.
    ReplayRecorder recorder(replayProgramName, hostKind);
    RunHooks hooks;
    hooks.started = [&](Pc& pc) { recorder.watch(pc); };
    if (setup.practice) {
        recorder.setPractice();
        hooks.aidUsed = [&](const std::string& aid) { recorder.aidUsed(aid); };
    }
    bool written = true;
    hooks.ended = [&](Pc&, RunEnd how, const std::string& message) VT3_CATCHES {
        // Caught here because runOn calls this hook from inside its own try block and its
        // handlers: an exception let out would either count as a failure of the run and call the
        // hook again, or leave runOn without a result.
        try {
            writeReplay(file, recorder.finish(how, oneLine(message), endStateText(game)));
        } catch (const std::exception& e) {
            sayOnStandardError(std::string("vt3: ") + e.what() + "\n");
            written = false;
        }
    };
    RunResult result = runOn(host, setup, hooks);
    // The player is told by the status too that the replay is lost.
    if (!written && result.status == 0) result.status = 1;
    return result;
}

// Only a ReplayError turns into nullopt; other exceptions go on to the caller. `why` gets the bare
// message, without the "vt3: " and line end.
VT3_CATCHES std::optional<Replay> loadReplayOrSay(
    const std::filesystem::path& file, const std::filesystem::path& dataDir,
    const std::optional<std::filesystem::path>& levels, std::string* why) {
    try {
        Replay replay = readReplay(file);
        checkReplayData(replay, dataDir, levels);
        return replay;
    } catch (const ReplayError& e) {
        sayOnStandardError(std::string("vt3: ") + e.what() + "\n");
        if (why) *why = e.what();
        return std::nullopt;
    }
}

ReplayCheck checkReplay(const Replay& replay, const RunSetup& setup, bool verify,
                        std::vector<double> stops, const ReplayStop& atStop) {
    // The home has to be ready before the game runs on it; checkReplayOn leaves this step to its
    // caller.
    makeReplayHome(replay, setup.userDir);
    ReplayHost host(replay);
    return checkReplayOn(host, replay, setup, verify, std::move(stops), atStop);
}

ReplayCheck checkReplayOn(ReplayHost& host, const Replay& replay, const RunSetup& setup,
                          bool verify, std::vector<double> stops, const ReplayStop& atStop) {
    // Carries the recording's host name, not one for this playback, so the new replay names the
    // same host as the old.
    ReplayRecorder again(replayProgramName, replay.host.c_str());
    // Set when the run starts, before the game's flow, and read by the stop callback while the run
    // goes on.
    Pc* pc = nullptr;
    host.stopAt(std::move(stops), [&](double seconds) {
        if (atStop) atStop(seconds, pc->picture(host.now()));
    });
    Replay replayed;
    RunHooks hooks;
    hooks.started = [&](Pc& p) {
        pc = &p;
        again.watch(p);
    };
    hooks.ended = [&](Pc&, RunEnd how, const std::string& message) {
        replayed = again.finish(how, oneLine(message), endStateText(game));
    };
    if (replay.practice) {
        again.setPractice();
        hooks.aidUsed = [&](const std::string& aid) { again.aidUsed(aid); };
    }
    ReplayCheck check;
    // runOn fills this just before it calls the ended hook, so it is complete when the report is
    // put together.
    hooks.splits = &check.splits;
    const RunResult run = runOn(host, asRecorded(replay, setup), hooks);
    check.end = run.end;
    check.report =
        replayEndText(replayed.end) + replayPracticeText(replayed) + splitsText(check.splits);
    // A run that ends in the game's own run-time error is not broken in this sense: without verify
    // it still gives status 0.
    const bool broke = run.end == RunEnd::Diverged || run.end == RunEnd::Failed;
    if (!verify) {
        check.status = broke ? 1 : 0;
    } else if (const auto difference = replayDifference(replay, replayed)) {
        check.report += "replay differs: " + *difference + "\n";
        check.status = 1;
    } else {
        check.report += replayProofText(replay, setup.dataDir, setup.levels) + "replay verified\n";
    }
    return check;
}

VT3_CATCHES int watchReplay(const Replay& replay, const RunSetup& setup, Host& window,
                            std::vector<double> pauseAt, ReplayTold told) {
    makeReplayHome(replay, setup.userDir);
    ReplayHost host(replay, &window);
    if (told) {
        host.onPaceChange(told);
        host.stopAt(std::move(pauseAt),
                    [told](double seconds) { told("paused at " + generalText(seconds) + " s"); });
    } else {
        host.onPaceChange([](const std::string& pace) {
            sayOnStandardError("vt3: the replay " +
                               (pace == "paused" ? "is paused" : "goes on " + pace) + "\n");
        });
        host.stopAt(std::move(pauseAt), [](double seconds) {
            // As a stream shows a double: six significant digits (4, 12.5).
            sayOnStandardError("vt3: the replay is paused at " + generalText(seconds) +
                               " s (Space goes on)\n");
        });
    }
    RunHooks hooks;
    hooks.ended = [&](Pc&, RunEnd how, const std::string& message) {
        // The watcher has already left, so there is no last screen to hold.
        if (how == RunEnd::Stopped || how == RunEnd::Closed) return;
        if (told) told(how == RunEnd::Diverged ? "parted from its recording: " + message : "ended");
        // Which key it was does not matter; the sink drops it and only the end of the wait counts.
        struct AnyKey : KeySink {
            void keyPressed(const std::string&) override {}
        } anyKey;
        // Closing the window during this wait ends the wait and nothing more; the run's result is
        // already settled.
        try {
            window.present();
            window.waitUntil(std::numeric_limits<double>::infinity(), Wait::Key, anyKey);
        } catch (const ProgramExit&) {
        }
    };
    const RunResult run = runOn(host, asRecorded(replay, setup), hooks);
    // Taken from how the run ended, not from run.status, which is 1 after a run-time error: a
    // replay that faithfully plays up to such an error gives 0.
    return run.end == RunEnd::Diverged || run.end == RunEnd::Failed ? 1 : 0;
}

}  // namespace vt3
