// The program: the host's options, then the game's own flow: seed the
// random generator, run the start-up loader, then the title screen and play
// for ever. Only the title screen ends it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "host/headless/headless_host.h"
#include "host/png.h"
#include "pc/drive.h"
#include "pc/error.h"
#include "pc/numbers.h"
#include "pc/pc.h"
#include "play/play.h"
#include "replay/replay.h"
#include "replay/replay_host.h"
#include "replay/replay_recorder.h"
#include "screens/title.h"
#ifdef VT3_HAVE_WEB
#include "host/web/web_host.h"
#else
#include "run/data_dir.h"
#include "run/temporary_dir.h"
#endif
#ifdef VT3_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace fs = std::filesystem;
using namespace vt3;

namespace {

#ifndef VT3_HAVE_WEB
const char* const usage =
    "Usage: vt3 [OPTION]...\n"
    "Vask Trolmy 3: roll the ball into the goal.\n"
    "\n"
    "  --data DIR        the game's data directory (default: the installed data)\n"
    "  --levels DIR      play the level pack in DIR: its level files 1.lev to 22.lev\n"
    "                    in place of the game's, its tiles 1.gfx to 11.gfx, if any,\n"
    "                    over the game's; everything else stays the game's\n"
    "  --home DIR        where the game writes its files (speed.dat)\n"
    "  --fullscreen      start in fullscreen (Alt+Enter or F11 toggles it)\n"
    "  --headless        no window and no sound: run a script in virtual time\n"
    "  --script FILE     the script for --headless (default: standard input)\n"
    "  --clock HH:MM:SS  with --headless: the time of day at start (default 12:00:00)\n"
    "  --record FILE     write a replay of the run into FILE when the program ends\n"
    "  --replay FILE     show a replay in the window (Esc stops it, Space pauses it,\n"
    "                    + and - make it faster and slower); with --headless, play it\n"
    "                    in virtual time and print where it ended\n"
    "  --verify          with --headless --replay: check that the run ends where the\n"
    "                    recording did (exit 0), or say where they part (exit 1)\n"
    "  --pause-at S      with --replay: pause when the game's time reaches S seconds\n"
    "  --shot-at S FILE  with --headless --replay: write the screen at S seconds as PNG\n"
    "  --volume N        the speaker's volume, 0 to 100 (default 100); F9 mutes it\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Exit status: 0 when the game quits, 1 after a run-time error, 2 for a bad\n"
    "option (or a bad script line), 3 when a script's idle never comes.\n";

struct Options {
    std::optional<fs::path> data, levels, home, script;
    bool fullscreen = false;
    bool headless = false;
    double clock = 12 * 3600;
    std::optional<fs::path> record, replay;
    bool verify = false;
    int volume = 100;
    std::vector<double> pauseAt;                     // a watched replay pauses there
    std::vector<std::pair<double, fs::path>> shots;  // a headless replay's screenshots
};

[[noreturn]] void badUsage(const std::string& why) {
    std::cerr << "vt3: " << why << "\n"
              << "Try 'vt3 --help'.\n";
    std::exit(2);
}

double parseClock(const std::string& text) {
    int h = -1, m = -1, s = -1;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &rest) != 3 || h < 0 || h > 23 ||
        m < 0 || m > 59 || s < 0 || s > 59) {
        badUsage("--clock wants HH:MM:SS, not '" + text + "'");
    }
    return h * 3600.0 + m * 60.0 + s;
}

double parseSeconds(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(seconds >= 0 && seconds < 1e9)) {
        badUsage(option + " wants seconds of the game's time, not '" + text + "'");
    }
    return seconds;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) badUsage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help") {
            std::cout << usage;
            std::exit(0);
        } else if (arg == "--version") {
            std::cout << "vt3 " << VT3_VERSION << "\n";
            std::exit(0);
        } else if (arg == "--data") {
            options.data = value();
        } else if (arg == "--levels") {
            options.levels = value();
        } else if (arg == "--home") {
            options.home = value();
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--clock") {
            options.clock = parseClock(value());
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--record") {
            options.record = value();
        } else if (arg == "--replay") {
            options.replay = value();
        } else if (arg == "--volume") {
            const std::string text = value();
            char* end = nullptr;
            const long volume = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || volume < 0 || volume > 100)
                badUsage("--volume wants a whole number from 0 to 100, not '" + text + "'");
            options.volume = int(volume);
        } else if (arg == "--verify") {
            options.verify = true;
        } else if (arg == "--pause-at") {
            options.pauseAt.push_back(parseSeconds(arg, value()));
        } else if (arg == "--shot-at") {
            const double seconds = parseSeconds(arg, value());
            options.shots.emplace_back(seconds, value());
        } else {
            badUsage("unknown option '" + arg + "'");
        }
    }
    if (options.script && !options.headless) badUsage("--script goes with --headless");
    if (options.replay && (options.record || options.script))
        badUsage("--replay goes with neither --record nor --script");
    if (options.verify && !(options.replay && options.headless))
        badUsage("--verify goes with --headless --replay");
    if (!options.shots.empty() && !(options.replay && options.headless))
        badUsage("--shot-at goes with --headless --replay");
    if (!options.pauseAt.empty() && !(options.replay && !options.headless))
        badUsage("--pause-at goes with --replay in the window");
    if (options.record) {
        // Found out now, not when the run is over.
        const fs::path where = fs::absolute(*options.record).parent_path();
        std::error_code error;
        if (!fs::is_directory(where, error))
            badUsage("cannot write the replay " + options.record->string() + ": no directory " +
                     where.string());
    }
    return options;
}

fs::path defaultUserDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) return fs::path(xdg) / "vt3";
    if (home && *home) return fs::path(home) / ".local" / "share" / "vt3";
    return fs::current_path() / ".vt3";
}

std::string stateLine() {
    return "level=" + plainNumberText(game.level) + " theme=" + plainNumberText(game.theme) +
           " lives=" + plainNumberText(game.lives) + " speed=" + plainNumberText(game.gameSpeed) +
           " ball=" + plainNumberText(game.ballColumn) + "," + plainNumberText(game.ballRow) +
           " start=" + plainNumberText(game.startColumn) + "," + plainNumberText(game.startRow) +
           " mode=" + (Pc::current().display().textMode ? "text" : "graphics");
}

std::string boardLines() {
    static const char codes[] = "0123456789abc";
    std::string text;
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column) {
            const int code = game.board.at(column, row);
            text += code >= 0 && code <= 12 ? codes[code] : '?';
        }
        text += '\n';
    }
    return text;
}
#endif

#if defined(VT3_HAVE_SDL) || defined(VT3_HAVE_WEB)
// The window's caption while a level is played (its number under the board's
// top edge): the level and its password, so that a player who missed the
// password screen still has it. "" on every other screen.
std::string playCaption() {
    const std::string screen = Pc::current().screenText();
    const std::string top = screen.substr(0, screen.find('\n'));
    const std::size_t at = top.find(" Level ");
    if (at == std::string::npos) return {};
    const int level = std::atoi(top.c_str() + at + 7);
    if (level < 1 || level > lastLevel || level != int(game.level)) return {};
    const std::string& password = game.passwordTable[std::size_t(level)];
    return "level " + std::to_string(level) + (password.empty() ? "" : ", password " + password);
}
#endif

// The game's own flow; returns only through an exception.
[[noreturn]] void runGame() {
    seedRandom(clockSeconds());
    runStartupLoader();
    for (;;) {
        showTitleScreen();
        playGame();
    }
}

// A run-time error, as the PC showed it: the message, then a key to leave.
int reportRuntimeError(const RuntimeError& error, bool waitForKey) {
    std::cerr << "vt3: " << error.what() << hostDetail(error) << std::endl;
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
    return 1;
}

// What goes with a run besides the game (a recorder, a replay's check): told
// when the PC starts, and how the run ended while the PC is still there.
struct RunHooks {
    std::function<void(Pc&)> started;
    std::function<void(Pc&, const std::string& how, const std::string& message)> ended;
};

// Runs the game on a PC of this host until it ends; the exit status.
int runOn(Host& host, const fs::path& dataDir, const std::optional<fs::path>& levels,
          const fs::path& userDir, bool keyAfterError, const RunHooks& hooks = {}) {
    Pc pc(host, dataDir, userDir);
    if (levels) pc.drive().setLevelPack(*levels);
    Pc::setCurrent(&pc);
    const auto ended = [&](const std::string& how, const std::string& message = {}) {
        if (hooks.ended) hooks.ended(pc, how, message);
    };
    if (hooks.started) hooks.started(pc);
    try {
        runGame();
    } catch (const ProgramExit& exit) {
        ended(exit.cause);
        if (!exit.closed) return exit.status;
        // The window closed or a termination signal: what Q does, then out.
        try {
            saveSpeedAsQuitting();
        } catch (const RuntimeError& e) {
            std::cerr << "vt3: " << e.what() << hostDetail(e) << std::endl;
            return 1;
        }
        return exit.status;
    } catch (const RuntimeError& e) {
        const int status = reportRuntimeError(e, keyAfterError);
        ended("error", e.what());
        return status;
    } catch (const ScriptError& e) {
        std::cerr << "vt3: " << e.what() << std::endl;
        ended("failed", e.what());
        return 2;
    } catch (const IdleTimeout& e) {
        std::cerr << "vt3: " << e.what() << std::endl;
        ended("failed", e.what());
        return 3;
    } catch (const ReplayDiverged& e) {
        std::cerr << "vt3: the replay does not follow its recording: " << e.what() << std::endl;
        ended("diverged", e.what());
        return 1;
    } catch (const std::exception& e) {
        ended("failed", e.what());
        throw;
    }
}

// --- replays -----------------------------------------------------------------------

const char* const programName = "vt3 " VT3_VERSION;

// Where a run ended, as far as the game is concerned.
std::string endState() {
    return "level=" + plainNumberText(game.level) + " lives=" + plainNumberText(game.lives);
}

// One line, whatever the message holds.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

#ifndef VT3_HAVE_WEB
// Runs the game and writes a replay of the run into `file` however it ends.
int recordRun(Host& host, const char* hostKind, const fs::path& dataDir,
              const std::optional<fs::path>& levels, const fs::path& userDir, bool keyAfterError,
              const fs::path& file) {
    ReplayRecorder recorder(programName, hostKind);
    RunHooks hooks;
    hooks.started = [&](Pc& pc) { recorder.watch(pc); };
    hooks.ended = [&](Pc&, const std::string& how, const std::string& message) {
        try {
            writeReplay(file, recorder.finish(how, oneLine(message), endState()));
        } catch (const std::exception& e) {
            std::cerr << "vt3: " << e.what() << std::endl;
        }
    };
    return runOn(host, dataDir, levels, userDir, keyAfterError, hooks);
}
#endif

// Reads a replay and checks it against the data, or returns nullopt after
// saying on standard error (and in `why`, if given) why it cannot be played.
std::optional<Replay> loadReplayOrSay(const fs::path& file, const fs::path& dataDir,
                                      const std::optional<fs::path>& levels,
                                      std::string* why = nullptr) {
    try {
        Replay replay = readReplay(file);
        checkReplayData(replay, dataDir, levels);
        return replay;
    } catch (const ReplayError& e) {
        std::cerr << "vt3: " << e.what() << std::endl;
        if (why) *why = e.what();
        return std::nullopt;
    }
}

// A replay played in virtual time, as fast as it goes, on `home` (a fresh
// empty folder): its exit status and what it says of the run's end (and with
// `verify`, whether that is the end its recording wrote).
struct ReplayCheck {
    int status = 0;
    std::string report;
};

ReplayCheck checkReplay(const Replay& replay, const fs::path& dataDir,
                        const std::optional<fs::path>& levels, const fs::path& home, bool verify,
                        std::vector<double> stops = {},
                        const std::function<void(double, const Picture&)>& atStop = {}) {
    makeReplayHome(replay, home);
    ReplayHost host(replay);
    ReplayRecorder again(programName, replay.host.c_str());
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
    hooks.ended = [&](Pc&, const std::string& how, const std::string& message) {
        replayed = again.finish(how, oneLine(message), endState());
    };
    runOn(host, dataDir, levels, home, replay.host != "headless", hooks);
    ReplayCheck check;
    check.report = replayEndText(replayed.end);
    if (!verify) {
        check.status = replayed.end.how == "diverged" ? 1 : 0;
    } else if (const auto difference = replayDifference(replay, replayed)) {
        check.report += "replay differs: " + *difference + "\n";
        check.status = 1;
    } else {
        check.report += "replay verified\n";
    }
    return check;
}

#if defined(VT3_HAVE_SDL) || defined(VT3_HAVE_WEB)
// A replay shown in `window` at its pace, on `home` (a fresh empty folder);
// at its end the last screen stays until a key is pressed or the window is
// closed. 0 when it played to its end or was stopped, 1 when it diverged.
int watchReplay(const Replay& replay, const fs::path& dataDir,
                const std::optional<fs::path>& levels, const fs::path& home, Host& window,
                std::vector<double> pauseAt = {}) {
    makeReplayHome(replay, home);
    ReplayHost host(replay, &window);
    host.onPaceChange([](const std::string& pace) {
        std::cerr << "vt3: the replay " << (pace == "paused" ? "is paused" : "goes on " + pace)
                  << std::endl;
    });
    host.stopAt(std::move(pauseAt), [](double seconds) {
        std::cerr << "vt3: the replay is paused at " << seconds << " s (Space goes on)"
                  << std::endl;
    });
    RunHooks hooks;
    hooks.ended = [&](Pc&, const std::string& how, const std::string&) {
        if (how == "stopped" || how == "closed") return;
        struct AnyKey : KeySink {
            void keyPressed(const std::string&) override {}
        } anyKey;
        try {
            window.present();
            window.waitUntil(std::numeric_limits<double>::infinity(), Wait::Key, anyKey);
        } catch (const ProgramExit&) {
        }
    };
    const int status = runOn(host, dataDir, levels, home, replay.host != "headless", hooks);
    return status == 1 ? 1 : 0;
}
#endif

#ifndef VT3_HAVE_WEB
// --headless --replay: plays the replay in virtual time on a fresh home,
// prints where it ended, and with --verify compares that with the recording.
int replayHeadless(const Options& options, const fs::path& dataDir) {
    const std::optional<Replay> replay = loadReplayOrSay(*options.replay, dataDir, options.levels);
    if (!replay) return 2;
    TemporaryDir home("vt3-replay");
    std::vector<double> shotTimes;
    for (const auto& [seconds, file] : options.shots) shotTimes.push_back(seconds);
    const ReplayCheck check =
        checkReplay(*replay, dataDir, options.levels, home.path, options.verify, shotTimes,
                    [&](double seconds, const Picture& picture) {
                        for (const auto& [at, file] : options.shots)
                            if (at == seconds) writePng(file, picture);
                    });
    std::cout << check.report;
    return check.status;
}

#ifdef VT3_HAVE_SDL
// --replay in the window, on a fresh home.
int watchReplayInWindow(const Options& options, const fs::path& dataDir, Host& window) {
    const std::optional<Replay> replay = loadReplayOrSay(*options.replay, dataDir, options.levels);
    if (!replay) return 2;
    TemporaryDir home("vt3-replay");
    return watchReplay(*replay, dataDir, options.levels, home.path, window, options.pauseAt);
}
#endif
#endif

#ifdef VT3_HAVE_WEB
// A replay in the page (its file put there by the page): watched at its
// pace, or with `verify` checked in virtual time. The exit status, and what
// the page says of it.
std::pair<int, std::string> replayInPage(const fs::path& file, bool verify, Host& window) {
    std::string why;
    const std::optional<Replay> loaded = loadReplayOrSay(file, "/data", std::nullopt, &why);
    if (!loaded) return {2, "The replay cannot be played: " + why};
    const Replay& replay = *loaded;
    // In the page's memory, never among the player's own files.
    const fs::path home = "/replay-home";
    fs::remove_all(home);
    fs::create_directories(home);
    if (verify) {
        const ReplayCheck check = checkReplay(replay, "/data", std::nullopt, home, true);
        std::cout << check.report;
        return {check.status, check.report};
    }
    const int status = watchReplay(replay, "/data", std::nullopt, home, window);
    return {status,
            status == 0 ? "The replay has ended." : "The replay did not follow its recording."};
}
#endif

}  // namespace

#ifdef VT3_HAVE_WEB
// The page: the shipped data at /data (read only) under the user's files at
// /user (kept in the browser's storage). The program ends as on the PC; the
// page then offers to start it again, with the game's state zeroed as at a
// start. A page opened with a replay (--replay FILE, and --verify to check
// it) plays that first.
int main(int argc, char** argv) {
    std::optional<fs::path> replayFile;
    bool verify = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--replay" && i + 1 < argc) replayFile = argv[++i];
        if (arg == "--verify") verify = true;
    }
    if (replayFile) {
        std::unique_ptr<Host> host = openWebHost(playCaption);
        const auto [status, message] = replayInPage(*replayFile, verify, *host);
        waitForRestart(status, message);
        game = GameState{};
    }
    for (;;) {
        std::unique_ptr<Host> host = openWebHost(playCaption);
        const int status = runOn(*host, "/data", std::nullopt, "/user", true);
        waitForRestart(status);
        game = GameState{};
    }
}
#else
int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    const fs::path dataDir = options.data.value_or(defaultDataDir());
    std::error_code error;
    if (!fs::is_directory(dataDir, error)) badUsage("no data directory at " + dataDir.string());
    if (options.levels) {
        const fs::path& pack = *options.levels;
        if (!fs::exists(pack, error)) badUsage("no level pack at " + pack.string());
        if (!fs::is_directory(pack, error))
            badUsage("the level pack " + pack.string() + " is not a directory");
    }
    if (options.replay && options.headless) return replayHeadless(options, dataDir);

    // The script is opened before anything is made on disk, so that a usage
    // error leaves nothing behind.
    std::ifstream scriptFile;
    std::istream* script = &std::cin;
    if (options.headless && options.script && options.script->string() != "-") {
        if (fs::is_directory(*options.script, error))
            badUsage("the script " + options.script->string() + " is a directory");
        scriptFile.open(*options.script);
        if (!scriptFile) badUsage("cannot read the script " + options.script->string());
        script = &scriptFile;
    }

    std::unique_ptr<TemporaryDir> scratchHome;
    fs::path userDir;
    if (options.home) {
        userDir = *options.home;
    } else if (options.headless) {
        scratchHome = std::make_unique<TemporaryDir>("vt3-home");
        userDir = scratchHome->path;
    } else {
        userDir = defaultUserDir();
    }
    fs::create_directories(userDir, error);
    if (!fs::is_directory(userDir))
        badUsage("cannot use " + userDir.string() + " as the home directory");

    std::unique_ptr<Host> host;
    if (options.headless) {
        HeadlessHost::watchTerminationSignals();
        host = std::make_unique<HeadlessHost>(*script, std::cout, options.clock,
                                              ScriptPrinters{stateLine, boardLines});
        // A script does not wait for a key after a run-time error.
        if (options.record)
            return recordRun(*host, "headless", dataDir, options.levels, userDir, false,
                             *options.record);
        return runOn(*host, dataDir, options.levels, userDir, false);
    }

#ifdef VT3_HAVE_SDL
    SdlOptions sdlOptions;
    sdlOptions.fullscreen = options.fullscreen;
    sdlOptions.screenshotDir = userDir;
    sdlOptions.caption = playCaption;
    sdlOptions.volume = options.volume / 100.0;
    // For the start-up benchmark (scripts/bench).
    sdlOptions.exitAfterFirstFrame = std::getenv("VT3_EXIT_AFTER_FIRST_FRAME") != nullptr;
    std::string why;
    host = openSdlHost(sdlOptions, why);
    if (!host) {
        std::cerr << "vt3: " << why << std::endl;
        return 1;
    }
    if (options.replay) return watchReplayInWindow(options, dataDir, *host);
    if (options.record)
        return recordRun(*host, "window", dataDir, options.levels, userDir, true, *options.record);
    return runOn(*host, dataDir, options.levels, userDir, true);
#else
    std::cerr << "vt3: this build has no window; use --headless\n";
    return 1;
#endif
}
#endif
