// The program: the host's options, then the game's own flow: seed the
// random generator, run the start-up loader, then the title screen and play
// for ever. Only the title screen ends it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "platform/drive.h"
#include "platform/error.h"
#include "platform/headless/headless_host.h"
#include "platform/numbers.h"
#include "platform/pc.h"
#include "play/play.h"
#include "screens/title.h"
#ifdef VT3_HAVE_WEB
#include "platform/web/web_host.h"
#else
#include "program/data_dir.h"
#include "program/temporary_dir.h"
#endif
#ifdef VT3_HAVE_SDL
#include "platform/sdl/sdl_host.h"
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
        } else {
            badUsage("unknown option '" + arg + "'");
        }
    }
    if (options.script && !options.headless) badUsage("--script goes with --headless");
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

// Runs the game on a PC of this host until it ends; the exit status.
int runOn(Host& host, const fs::path& dataDir, const std::optional<fs::path>& levels,
          const fs::path& userDir, bool keyAfterError) {
    Pc pc(host, dataDir, userDir);
    if (levels) pc.drive().setLevelPack(*levels);
    Pc::setCurrent(&pc);
    try {
        runGame();
    } catch (const ProgramExit& exit) {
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
        return reportRuntimeError(e, keyAfterError);
    } catch (const ScriptError& e) {
        std::cerr << "vt3: " << e.what() << std::endl;
        return 2;
    } catch (const IdleTimeout& e) {
        std::cerr << "vt3: " << e.what() << std::endl;
        return 3;
    }
}

}  // namespace

#ifdef VT3_HAVE_WEB
// The page: the shipped data at /data (read only) under the user's files at
// /user (kept in the browser's storage). The program ends as on the PC; the
// page then offers to start it again, with the game's state zeroed as at a
// start.
int main() {
    for (;;) {
        std::unique_ptr<Host> host = openWebHost();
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
        return runOn(*host, dataDir, options.levels, userDir, false);
    }

#ifdef VT3_HAVE_SDL
    SdlOptions sdlOptions;
    sdlOptions.fullscreen = options.fullscreen;
    sdlOptions.screenshotDir = userDir;
    // For the start-up benchmark (scripts/bench).
    sdlOptions.exitAfterFirstFrame = std::getenv("VT3_EXIT_AFTER_FIRST_FRAME") != nullptr;
    std::string why;
    host = openSdlHost(sdlOptions, why);
    if (!host) {
        std::cerr << "vt3: " << why << std::endl;
        return 1;
    }
    return runOn(*host, dataDir, options.levels, userDir, true);
#else
    std::cerr << "vt3: this build has no window; use --headless\n";
    return 1;
#endif
}
#endif
