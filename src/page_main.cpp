// The page's program: the shipped data at /data (read only) under the
// user's files at /user (kept in the browser's storage). The program ends as
// on the PC; the page then offers to start it again, with the game's state
// zeroed as at a start. Built with VT3_PAGE_FULL, the program the page loads
// for a replay or for practice, it plays a replay (--replay FILE, and
// --verify to check it) first, and has the practice aids (--practice); the
// program of the game alone, which most visits load, leaves both out. A
// page opened with a
// shared level (--level-file FILE THEME TITLE: the page has read the level
// from its link's '#' and checked it with the level tool), which then says
// how the level ended on standard output ("level solved", "level lost",
// "level given up", "level skipped"). A page opened with a shared pack
// (--level-pack DIR TITLE: its levels as the files 1.lev... of DIR, each
// checked) plays the game on the pack's levels, at every start.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "assets/game_state.h"
#include "host/web/web_host.h"
#include "pc/catches.h"
#include "pc/error.h"
#include "play/watch.h"
#include "port/contrast.h"
#include "port/key_settings.h"
#include "port/narrator.h"
#include "port/shared_level.h"
#include "port/speaking_host.h"
#include "run/caption.h"
#include "run/replay_run.h"
#include "run/run.h"
#include "screens/title.h"

namespace fs = std::filesystem;
using namespace vt3;

namespace {

const fs::path dataDir = "/data";

#if VT3_PAGE_FULL
// A replay in the page (its file put there by the page): watched at its
// pace, or with `verify` checked in virtual time. The exit status, and what
// the page says of it.
std::pair<int, std::string> replayInPage(const fs::path& file, bool verify, Host& window) {
    std::string why;
    const std::optional<Replay> loaded = loadReplayOrSay(file, dataDir, std::nullopt, &why);
    if (!loaded) return {2, "The replay cannot be played: " + why};
    const Replay& replay = *loaded;
    // In the page's memory, never among the player's own files.
    const fs::path home = "/replay-home";
    fs::remove_all(home);
    fs::create_directories(home);
    const RunSetup setup{dataDir, std::nullopt, home};
    if (verify) {
        const ReplayCheck check = checkReplay(replay, setup, true);
        std::fputs(check.report.c_str(), stdout);
        return {check.status, check.report};
    }
    std::string parted;
    const int status = watchReplay(replay, setup, window, {}, [&](const std::string& how) {
        if (how.rfind("parted", 0) == 0) parted = how;
        tellReplay(how);
    });
    if (status == 0) return {0, "The replay has ended."};
    return {status, parted.empty() ? "The replay did not follow its recording."
                                   : "The replay " + parted + "."};
}
#endif

// The page was hidden, and may be closed without another word: what a closed
// window saves, saved now (the game goes on).
VT3_CATCHES void saveAsIfClosed() {
    // A run started again has a fresh state until its loader has read the
    // speed again: nothing to save before then.
    if (game.basePath.empty()) return;
    try {
        saveSpeedAsQuitting();
    } catch (const RuntimeError& e) {
        sayOnStandardError(std::string("vt3: ") + e.what() + hostDetail(e) + "\n");
    }
}

// A shared level played alone on `window`, from its level file (which the
// page has read from the link and the level tool has checked); the exit
// status. The page says how it ended.
int sharedLevelInPage(Host& window, RunSetup setup, const fs::path& file, float theme) {
    port::LevelOutcome outcome = port::LevelOutcome::Playing;
    port::SharedLevelHost host(window, outcome);
    setup.levels = file.parent_path();
    const int status =
        runOn(host, setup, {}, [&] { port::playSharedLevel(theme, outcome); }).status;
    if (outcome != port::LevelOutcome::Playing) {
        std::printf("level %s\n", port::outcomeName(outcome));
        std::fflush(stdout);
    }
    return status;
}

}  // namespace

VT3_CATCHES int main(int argc, char** argv) {
    std::optional<fs::path> replayFile;
    bool verify = false;
    bool practice = false;
    std::optional<fs::path> levelFile;
    float levelTheme = 1;
    std::string levelTitle;
    std::optional<fs::path> packDir;
    std::string packTitle;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--replay" && i + 1 < argc) replayFile = argv[++i];
        if (arg == "--verify") verify = true;
        if (arg == "--practice") practice = true;
        // A shared level: its file (a pack's 1.lev), theme and title.
        if (arg == "--level-file" && i + 3 < argc) {
            levelFile = argv[++i];
            levelTheme = float(std::atoi(argv[++i]));
            levelTitle = argv[++i];
        }
        if (arg == "--level-pack" && i + 2 < argc) {
            packDir = argv[++i];
            packTitle = argv[++i];
        }
    }
#if VT3_PAGE_FULL
    if (replayFile) {
        std::unique_ptr<Host> host = openWebHost(playCaption);
        std::pair<int, std::string> ended;
        try {
            ended = replayInPage(*replayFile, verify, *host);
        } catch (const std::exception& e) {
            sayOnStandardError(std::string("vt3: ") + e.what() + "\n");
            ended = {1, std::string("The replay cannot be played: ") + e.what()};
        }
        waitForRestart(ended.first, ended.second);
        game = GameState{};
    }
#else
    if (replayFile) {
        // The page loads the other program for a replay.
        sayOnStandardError("vt3: the game's program plays no replays\n");
        waitForRestart(2, "The replay cannot be played here.");
        game = GameState{};
    }
    (void)verify;
    if (practice) sayOnStandardError("vt3: the game's program has no practice aids\n");
    practice = false;
#endif
    // The page's views and keys: the contrast toggle, the live region, the
    // keys dialog (its settings taken whenever the game takes keys).
    ContrastView contrast;
    Narrator narrator(sayOnPage);
    KeyTranslator translator{KeySettings{}};
    addPlayWatcher(contrast);
    addPlayWatcher(narrator);
    addPlayWatcher(translator);
    const auto newerKeys = [&]() VT3_CATCHES {
        std::string text;
        if (!takeKeySettingsFromPage(text)) return;
        try {
            translator.setSettings(KeySettings::read(text));
        } catch (const KeySettingsError& e) {
            sayOnStandardError(std::string("vt3: the key settings: ") + e.what() +
                               "; the original keys are used\n");
            translator.setSettings(KeySettings{});
        }
        narrator.setInspectorHelp(inspectorHelpWords(translator.settings()));
    };
    // The first run plays the shared level, if there is one; then the game.
    const std::string title = levelTitle.empty() ? "a shared level" : "\"" + levelTitle + "\"";
    // A pack's title goes before the level's caption.
    std::string packCaption;
    if (!packTitle.empty()) {
        packCaption += '"';
        packCaption += packTitle;
        packCaption += "\": ";
    }
    for (;;) {
        const bool shared = levelFile.has_value();
        std::unique_ptr<Host> host = openWebHost(
            [shared, &title, &packCaption] {
                if (shared) return title;
                std::string caption = packCaption;
                caption += playCaption();
                return caption;
            },
            saveAsIfClosed,
            [&contrast](Picture& picture) {
                if (highContrastOnPage()) contrast.apply(picture);
            });
        KeyHost keys(*host, translator, newerKeys);
        SpeakingHost speaking(keys, narrator, SpeakingHost::defaultKeys());
        narrator.setInspectorHelp(inspectorHelpWords(translator.settings()));
        narrator.setLevelName(shared ? title : std::string());
        RunSetup setup{dataDir, packDir, "/user", true};
        setup.practice = practice;
        if (shared) {
            const int status = sharedLevelInPage(speaking, setup, *levelFile, levelTheme);
            levelFile.reset();
            waitForRestart(status);
        } else {
            waitForRestart(runOn(speaking, setup).status);
        }
        game = GameState{};
    }
}
