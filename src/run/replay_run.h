// Replays around a run: recording one, and playing one back to check it
// (in virtual time, as fast as it goes) or to watch it (in a window, at its
// pace).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/picture.h"
#include "replay/replay.h"
#include "replay/replay_host.h"
#include "run/run.h"

namespace vt3 {

// The program as a replay names it: "vt3 1.0.0".
extern const char* const replayProgramName;

// Runs the game and writes a replay of the run into `file` however it ends;
// `hostKind` names the host in it (window, headless). With practice, the
// replay says so and holds every aid used. A replay that cannot be written
// is said, and the run's status is then at least 1.
RunResult recordRun(Host& host, const char* hostKind, const RunSetup& setup,
                    const std::filesystem::path& file);

// Reads a replay and checks it against the data, or returns nullopt after
// saying on standard error (and in `why`, if given) why it cannot be played.
std::optional<Replay> loadReplayOrSay(const std::filesystem::path& file,
                                      const std::filesystem::path& dataDir,
                                      const std::optional<std::filesystem::path>& levels,
                                      std::string* why = nullptr);

// A replay played back in virtual time: how the run ended, the exit status
// (1 when it parted from its recording or the program failed; with
// `verify`, also when it ended elsewhere than the recording), and what it
// says of the run's end (and with `verify`, whether that is the recorded
// end).
struct ReplayCheck {
    RunEnd end = RunEnd::Quit;
    int status = 0;
    std::string report;         // ends with "replay verified" when it verified
    std::vector<Split> splits;  // the time of each level played
};

// `atStop(seconds, picture)` is told the screen at each of `stops`, seconds
// of the PC's time.
using ReplayStop = std::function<void(double seconds, const Picture& picture)>;

// Plays `replay` on a fresh home, `setup.userDir` (an empty folder).
ReplayCheck checkReplay(const Replay& replay, const RunSetup& setup, bool verify,
                        std::vector<double> stops = {}, const ReplayStop& atStop = {});
// The same on a replay host of the caller's, its home already made.
ReplayCheck checkReplayOn(ReplayHost& host, const Replay& replay, const RunSetup& setup,
                          bool verify, std::vector<double> stops = {},
                          const ReplayStop& atStop = {});

// A replay shown in `window` at its pace, on a fresh home, `setup.userDir`
// (an empty folder), pausing at `pauseAt` (seconds of the PC's time); at its
// end the last screen stays until a key is pressed or the window is closed.
// 0 when it played to its end or was stopped, 1 when it parted from its
// recording or the program failed. `told` hears how it goes, for the
// watcher: "paused", "at 2x", "paused at 12.5 s", "ended", "parted from its
// recording: WHY" (by default on standard error).
using ReplayTold = std::function<void(const std::string&)>;
int watchReplay(const Replay& replay, const RunSetup& setup, Host& window,
                std::vector<double> pauseAt = {}, ReplayTold told = {});

}  // namespace vt3
