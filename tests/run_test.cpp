// The run module's ladder from how a run ended to the program's exit
// status, as every front end and harness shares it, and the named ways a
// program exits.
#include "run/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <type_traits>

#include "host/headless/headless_host.h"
#include "host/null_host.h"
#include "replay/replay_host.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3::test {
namespace {

// The trap of a struct that a string converted to: only the named ways make one.
static_assert(!std::is_constructible_v<ProgramExit, int, const char*>);
static_assert(!std::is_constructible_v<ProgramExit, int, bool, const char*>);
static_assert(!std::is_constructible_v<ProgramExit, int>);
static_assert(!std::is_aggregate_v<ProgramExit>);

TEST(Run, EachEndHasItsStatusAndIsToldOnce) {
    struct Case {
        const char* what;
        std::function<void()> flow;
        RunEnd end;
        int status;
        const char* message;  // said, and given with the end
    };
    const Case cases[] = {
        {"the game quits", [] { throw ProgramExit::quit(); }, RunEnd::Quit, 0, ""},
        {"the window closes", [] { throw ProgramExit::closed(); }, RunEnd::Closed, 0, ""},
        {"the script ends", [] { throw ProgramExit::endedByHost(); }, RunEnd::Closed, 0, ""},
        {"the viewer stops a replay", [] { throw ProgramExit::stopped(); }, RunEnd::Stopped, 0, ""},
        {"the flow returns", [] {}, RunEnd::Closed, 0, ""},
        {"a run-time error", [] { throw RuntimeError("File not found"); }, RunEnd::Error, 1,
         "File not found"},
        {"a bad script line", [] { throw ScriptError("script line 3: no such command"); },
         RunEnd::Failed, 2, "script line 3: no such command"},
        {"an idle that never comes", [] { throw IdleTimeout("the game did not come to rest"); },
         RunEnd::Failed, 3, "the game did not come to rest"},
        {"a replay parting from its recording", [] { throw ReplayDiverged("at operation 5"); },
         RunEnd::Diverged, 1, "at operation 5"},
        {"the program itself fails", [] { throw std::runtime_error("cannot write x.png"); },
         RunEnd::Failed, 1, "cannot write x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDir home("vt3-run");
        NullHost host;
        std::ostringstream said;
        RunSetup setup{VT3_SOURCE_DATA_DIR, std::nullopt, home.path};
        setup.messages = [&said](const std::string& line) { said << line; };
        int told = 0;
        RunHooks hooks;
        hooks.ended = [&](Pc&, RunEnd how, const std::string& message) {
            ++told;
            EXPECT_EQ(how, c.end);
            EXPECT_EQ(message, c.message);
        };
        const RunResult run = runOn(host, setup, hooks, c.flow);
        EXPECT_EQ(run.end, c.end);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.message, c.message);
        EXPECT_EQ(told, 1);
        if (*c.message) {
            EXPECT_NE(said.str().find(c.message), std::string::npos) << said.str();
        }
    }
}

// A window closed on the title screen: the speed is saved, as Q saves it;
// a script that ends there saves nothing.
TEST(Run, AClosedWindowSavesTheSpeedAndAScriptsEndDoesNot) {
    struct EndsAtTheTitle : NullHost {
        bool closes = false;
        void waitUntil(double deadline, Wait kind, KeySink& keys) override {
            if (kind == Wait::Key)
                throw closes ? ProgramExit::closed() : ProgramExit::endedByHost();
            NullHost::waitUntil(deadline, kind, keys);
        }
    };
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "closed" : "ended by the host");
        TemporaryDir home("vt3-run");
        EndsAtTheTitle host;
        host.closes = closes;
        const RunResult run = runOn(host, {VT3_SOURCE_DATA_DIR, std::nullopt, home.path});
        EXPECT_EQ(run.end, RunEnd::Closed);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(std::filesystem::exists(home.path / "speed.dat"), closes);
    }
}

// An exception that is no end of the game's (a harness's own) goes through.
TEST(Run, AStopOfTheCallersGoesThrough) {
    struct Stop {};
    TemporaryDir home("vt3-run");
    NullHost host;
    EXPECT_THROW(
        runOn(host, {VT3_SOURCE_DATA_DIR, std::nullopt, home.path}, {}, [] { throw Stop{}; }),
        Stop);
}

}  // namespace
}  // namespace vt3::test
