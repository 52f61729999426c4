// The run: the game's flow on a fresh PC, and the ladder from how it ended
// to the program's exit status.
#include "run/run.h"

#include <cstdio>
#include <memory>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "pc/catches.h"
#include "pc/drive.h"
#include "play/play.h"
#include "port/practice.h"
#include "port/splits.h"
#include "replay/replay_host.h"
#include "screens/title.h"

namespace vt3 {

namespace {

// A run-time error, as the PC showed it: the message, then a key to leave.
VT3_CATCHES void reportRuntimeError(const RuntimeError& error, bool waitForKey,
                                    const std::function<void(const std::string&)>& messages) {
    messages(std::string("vt3: ") + error.what() + hostDetail(error) + "\n");
    try {
        if (Pc::current().display().cursorColumn != 1) printText("", LineEnd);
        printText(error.what(), LineEnd);
        printText("Hit any key to return to system", LineEnd);
        if (waitForKey) {
            while (pollKey().empty()) {
            }
        }
    } catch (const ProgramExit&) {
    } catch (const RuntimeError&) {
    }
}

}  // namespace

void sayOnStandardError(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void startGame() {
    seedRandom(clockSeconds());
    runStartupLoader();
}

void playFromTheStart() {
    startGame();
    for (;;) {
        showTitleScreen();
        playGame();
    }
}

VT3_CATCHES RunResult runOn(Host& host, const RunSetup& setup, const RunHooks& hooks,
                            const std::function<void()>& flow) {
    Pc pc(host, setup.dataDir, setup.userDir);
    if (setup.levels) pc.drive().setLevelPack(*setup.levels);
    Pc::setCurrent(&pc);
    game = GameState{};
    std::unique_ptr<Practice> practice;
    std::unique_ptr<Splits> splits;
#if !VT3_RUN_WITHOUT_AIDS
    // Built without them (the page's program of the game alone), a run has
    // no aids and no splits, and their code is not linked in.
    if (setup.practice) {
        practice = std::make_unique<Practice>(pc);
        practice->onAid(hooks.aidUsed);
    }
    if (hooks.splits) splits = std::make_unique<Splits>(pc);
#endif
    const std::function<void(const std::string&)>& messages = setup.messages;
    RunResult result;
    const auto ended = [&](RunEnd how, const std::string& message, int status) {
        result = {how, message, status};
        if (splits) *hooks.splits = splits->levels();
        if (hooks.ended) hooks.ended(pc, how, message);
        return result;
    };
    if (hooks.started) hooks.started(pc);
    try {
        flow();
        return ended(RunEnd::Closed, {}, 0);
    } catch (const ProgramExit& exit) {
        ended(exit.cause(), {}, 0);
        if (!exit.quitsFirst()) return result;
        // The window closed or a termination signal: what Q does, then out.
        try {
            saveSpeedAsQuitting();
        } catch (const RuntimeError& e) {
            messages(std::string("vt3: ") + e.what() + hostDetail(e) + "\n");
            result.status = 1;
        }
        return result;
    } catch (const RuntimeError& e) {
        reportRuntimeError(e, setup.keyAfterError, messages);
        return ended(RunEnd::Error, e.what(), 1);
    } catch (const HostFailure& e) {
        // A script line that cannot be run (2), an idle that never comes (3).
        messages(std::string("vt3: ") + e.what() + "\n");
        return ended(RunEnd::Failed, e.what(), e.status);
    } catch (const ReplayDiverged& e) {
        messages(std::string("vt3: the replay does not follow its recording: ") + e.what() + "\n");
        return ended(RunEnd::Diverged, e.what(), 1);
    } catch (const std::exception& e) {
        // The program itself failed (a picture it could not write, no
        // memory left): said, and the run ends with it.
        messages(std::string("vt3: ") + e.what() + "\n");
        return ended(RunEnd::Failed, e.what(), 1);
    }
}

}  // namespace vt3
