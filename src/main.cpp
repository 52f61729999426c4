// The desktop program: the options, then the game in the window, or on the
// headless runner driven by a script, or a replay watched or checked. The
// run itself is the run module's (src/run).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "assets/state_text.h"
#include "desktop_options.h"
#include "host/headless/headless_host.h"
#include "host/png.h"
#include "pc/drive.h"
#include "pc/host_file.h"
#include "pc/pc.h"
#include "play/watch.h"
#include "port/contrast.h"
#include "port/key_settings.h"
#include "port/level_code.h"
#include "port/narrator.h"
#include "port/shared_level.h"
#include "port/speaking_host.h"
#include "run/caption.h"
#include "run/data_dir.h"
#include "run/replay_run.h"
#include "run/run.h"
#include "run/temporary_dir.h"
#ifdef VT3_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace fs = std::filesystem;
using namespace vt3;

namespace {

fs::path defaultUserDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) return fs::path(xdg) / "vt3";
    if (home && *home) return fs::path(home) / ".local" / "share" / "vt3";
    return fs::current_path() / ".vt3";
}

// Writes a file whole or not at all (replaceHostFile).
void writeTextFile(const fs::path& path, const std::string& text) {
    try {
        replaceHostFile(path, text);
    } catch (const HostFileError& e) {
        throw std::runtime_error("cannot write " + path.string() + ": " + e.what());
    }
}

// --headless --replay: plays the replay in virtual time on a fresh home,
// prints where it ended, and with --verify compares that with the recording.
int replayHeadless(const Options& options, const fs::path& dataDir) {
    const std::optional<Replay> replay = loadReplayOrSay(*options.replay, dataDir, options.levels);
    if (!replay) return 2;
    // A termination signal ends the replay, and the home goes with it.
    HeadlessHost::watchTerminationSignals();
    TemporaryDir home("vt3-replay");
    std::vector<double> shotTimes;
    for (const auto& [seconds, file] : options.shots) shotTimes.push_back(seconds);
    const auto shoot = [&](double seconds, const Picture& picture) {
        for (const auto& [at, file] : options.shots) {
            if (at != seconds) continue;
            try {
                writePng(file, picture);
            } catch (const std::exception& e) {
                throw std::runtime_error("cannot write the picture " + file.string() + ": " +
                                         e.what());
            }
        }
    };
    makeReplayHome(*replay, home.path);
    ReplayHost host(*replay);
    host.endWhen(HeadlessHost::terminationRequested);
    const ReplayCheck check = checkReplayOn(host, *replay, {dataDir, options.levels, home.path},
                                            options.verify, shotTimes, shoot);
    std::cout << check.report;
    if (options.splits) writeTextFile(*options.splits, splitsJson(check.splits));
    return check.status;
}

// The level of a --level code, proved solvable, or nullopt after saying on
// standard error why it cannot be played.
std::optional<port::CodedLevel> readSharedLevel(const std::string& code) {
    port::SharedLevelRead read = port::readSharedLevel(code);
    if (!read.level) {
        std::cerr << "vt3: " << read.why;
        if (read.why.find("a pack of") != std::string::npos)
            std::cerr << ": 'vt3-levels decode CODE DIR' writes them into DIR, and 'vt3 --levels "
                         "DIR' plays them";
        std::cerr << std::endl;
    }
    return read.level;
}

// A shared level: level 1 of a pack of its own, played alone on the host;
// says how it ended.
struct SharedLevel {
    port::CodedLevel level;
    TemporaryDir pack{"vt3-level"};
    explicit SharedLevel(const port::CodedLevel& l) : level(l) {
        writeTextFile(pack.path / "1.lev", port::levelFileText(level));
    }
    int play(Host& host, RunSetup setup) {
        setup.levels = pack.path;
        port::LevelOutcome outcome = port::LevelOutcome::Playing;
        port::SharedLevelHost shared(host, outcome);
        const RunResult result =
            runOn(shared, setup, {}, [&] { port::playSharedLevel(float(level.theme), outcome); });
        if (outcome != port::LevelOutcome::Playing)
            std::cout << "level " << port::outcomeName(outcome) << std::endl;
        return result.status;
    }
};

// The key settings of a run: the file's (a damaged one is said and left
// out), then --bind; or with --original-keys the game's own.
KeySettings keySettingsOf(const Options& options, const fs::path& userDir) {
    KeySettings settings;
    if (options.originalKeys) return settings;
    const fs::path file = options.keys.value_or(userDir / "keys.conf");
    std::error_code error;
    if (options.keys || fs::exists(file, error)) {
        try {
            std::string text;
            try {
                // As the game's own files are read: a regular file of at most 1 MiB.
                text = readHostFile(file, Drive::maxFileBytes);
            } catch (const HostFileError& e) {
                throw KeySettingsError(std::string("cannot be read: ") + e.what());
            }
            settings = KeySettings::read(text);
        } catch (const KeySettingsError& e) {
            std::cerr << "vt3: the key settings " << file.string() << ": " << e.what()
                      << "; the original keys are used" << std::endl;
        }
    }
    for (const std::string& binding : options.binds) {
        try {
            settings.bindFromText(binding);
        } catch (const KeySettingsError& e) {
            badUsage("--bind " + binding + ": " + e.what());
        }
    }
    if (options.practice) {
        const std::string taken = aidKeysTaken(settings);
        if (!taken.empty()) std::cerr << "vt3: the practice aids: " << taken << std::endl;
    }
    return settings;
}

// The port's keys and the narrator between the game and its host: keys go
// through the player's settings, and with --speak the narrator's lines go to
// standard output as they come.
struct PortHost {
    KeyTranslator translator;
    KeyHost keys;
    std::unique_ptr<Narrator> narrator;
    std::unique_ptr<SpeakingHost> speaking;
    PortHost(Host& inner, const Options& options, KeySettings settings)
        : translator(std::move(settings)), keys(inner, translator) {
        addPlayWatcher(translator);
        if (!options.speak) return;
        narrator = std::make_unique<Narrator>(
            [](const std::string& line) { std::cout << line << std::endl; });
        speaking = std::make_unique<SpeakingHost>(keys, *narrator, SpeakingHost::defaultKeys());
        narrator->setInspectorHelp(inspectorHelpWords(translator.settings()));
        addPlayWatcher(*narrator);
    }
    ~PortHost() {
        if (narrator) removePlayWatcher(*narrator);
        removePlayWatcher(translator);
    }
    PortHost(const PortHost&) = delete;
    PortHost& operator=(const PortHost&) = delete;
    Host& host() { return speaking ? static_cast<Host&>(*speaking) : keys; }
};

// The home for a run: --home, a fresh one for the headless runner, or the
// user's own.
fs::path userDirOf(const Options& options, std::unique_ptr<TemporaryDir>& scratch) {
    fs::path userDir;
    if (options.home) {
        userDir = *options.home;
    } else if (options.headless) {
        scratch = std::make_unique<TemporaryDir>("vt3-home");
        userDir = scratch->path;
    } else {
        userDir = defaultUserDir();
    }
    std::error_code error;
    fs::create_directories(userDir, error);
    if (fs::is_directory(userDir)) return userDir;
    if (options.home || options.headless)
        badUsage("cannot use " + userDir.string() + " as the home directory");
    // The player's own folder cannot be made (a home that is read only):
    // the game plays all the same, on its shipped files.
    std::cerr << "vt3: cannot make " << userDir.string() << " (" << error.message()
              << "): the speed will not be kept" << std::endl;
    return userDir;
}

int runDesktop(const Options& options) {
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
    std::unique_ptr<SharedLevel> shared;
    if (options.level) {
        const std::optional<port::CodedLevel> level = readSharedLevel(*options.level);
        if (!level) return 2;
        shared = std::make_unique<SharedLevel>(*level);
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

    // The caption, and the name the narrator tells the level by: a shared
    // level's title (or "a shared level"), else the game's level.
    std::function<std::string()> caption = playCaption;
    if (shared) {
        const std::string& title = shared->level.title;
        const std::string name =
            title.empty() ? std::string("a shared level") : "\"" + title + "\"";
        caption = [name] { return name; };
    }
    const auto nameTheLevel = [&](PortHost& port) {
        if (shared && port.narrator) port.narrator->setLevelName(caption());
    };

    std::unique_ptr<TemporaryDir> scratchHome;
    RunSetup setup{dataDir, options.levels, userDirOf(options, scratchHome)};
    setup.practice = options.practice;

    if (options.headless) {
        HeadlessHost::watchTerminationSignals();
        HeadlessHost scriptHost(
            *script, std::cout, options.clock,
            ScriptPrinters{[] { return stateText(game, Pc::current().display()); },
                           [] { return boardText(game.board); }, caption});
        PortHost port(scriptHost, options, keySettingsOf(options, setup.userDir));
        nameTheLevel(port);
        Host& host = port.host();
        // A script does not wait for a key after a run-time error.
        setup.keyAfterError = false;
        if (options.record) return recordRun(host, "headless", setup, *options.record).status;
        if (shared) return shared->play(host, setup);
        return runOn(host, setup).status;
    }

#ifdef VT3_HAVE_SDL
    SdlOptions sdlOptions;
    sdlOptions.fullscreen = options.fullscreen;
    sdlOptions.screenshotDir = setup.userDir;
    sdlOptions.caption = caption;
    // A watched replay keeps X and the shoulders for its pace.
    sdlOptions.practice = options.practice && !options.replay;
    // A controller's buttons bound in the key settings (a watched replay
    // has the controller's own keys).
    const KeySettings keySettings = keySettingsOf(options, setup.userDir);
    sdlOptions.fullscreenKeys = keySettings.keysOf(KeyAction::Fullscreen);
    sdlOptions.muteKeys = keySettings.keysOf(KeyAction::Mute);
    sdlOptions.screenshotKeys = keySettings.keysOf(KeyAction::Screenshot);
    if (!options.replay) {
        sdlOptions.padKey = [&keySettings](PadButton button) {
            const std::string key = KeySettings::padKeyOf(button);
            return keySettings.actionOf(key) ? key : std::string();
        };
    }
    sdlOptions.volume = options.volume / 100.0;
    ContrastView contrast;
    if (options.highContrast) {
        addPlayWatcher(contrast);
        sdlOptions.view = [&contrast](Picture& picture) { contrast.apply(picture); };
    }
    struct Unwatch {
        ContrastView& view;
        ~Unwatch() { removePlayWatcher(view); }
    } unwatch{contrast};
    // For the start-up benchmark (scripts/bench).
    sdlOptions.exitAfterFirstFrame = std::getenv("VT3_EXIT_AFTER_FIRST_FRAME") != nullptr;
    std::string why;
    const std::unique_ptr<Host> window = openSdlHost(sdlOptions, why);
    if (!window) {
        std::cerr << "vt3: " << why << std::endl;
        return 1;
    }
    if (options.replay) {
        const std::optional<Replay> replay =
            loadReplayOrSay(*options.replay, dataDir, options.levels);
        if (!replay) return 2;
        TemporaryDir home("vt3-replay");
        return watchReplay(*replay, {dataDir, options.levels, home.path}, *window, options.pauseAt);
    }
    setup.keyAfterError = true;
    PortHost port(*window, options, keySettings);
    nameTheLevel(port);
    Host& host = port.host();
    if (options.record) return recordRun(host, "window", setup, *options.record).status;
    if (shared) return shared->play(host, setup);
    return runOn(host, setup).status;
#else
    std::cerr << "vt3: this build has no window; use --headless\n";
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    try {
        return runDesktop(options);
    } catch (const std::exception& e) {
        // What the program needs besides the game failed (a temporary
        // folder, a file of the host's): said, never an abort.
        std::cerr << "vt3: " << e.what() << std::endl;
        return 1;
    }
}
