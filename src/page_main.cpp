// The page's program: the shipped data at /data (read only) under the
// user's files at /user (kept in the browser's storage). The program ends as
// on the PC; the page then offers to start it again, with the game's state
// zeroed as at a start. A page opened with a replay (--replay FILE, and
// --verify to check it) plays that first.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "assets/game_state.h"
#include "host/web/web_host.h"
#include "pc/error.h"
#include "play/watch.h"
#include "port/contrast.h"
#include "port/key_settings.h"
#include "port/narrator.h"
#include "port/speaking_host.h"
#include "run/caption.h"
#include "run/replay_run.h"
#include "run/run.h"
#include "screens/title.h"

namespace fs = std::filesystem;
using namespace vt3;

namespace {

const fs::path dataDir = "/data";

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

// The page was hidden, and may be closed without another word: what a closed
// window saves, saved now (the game goes on).
void saveAsIfClosed() {
    try {
        saveSpeedAsQuitting();
    } catch (const RuntimeError& e) {
        sayOnStandardError(std::string("vt3: ") + e.what() + hostDetail(e) + "\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> replayFile;
    bool verify = false;
    bool practice = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--replay" && i + 1 < argc) replayFile = argv[++i];
        if (arg == "--verify") verify = true;
        if (arg == "--practice") practice = true;
    }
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
    // The page's views and keys: the contrast toggle, the live region, the
    // keys dialog (its settings taken whenever the game takes keys).
    ContrastView contrast;
    Narrator narrator(sayOnPage);
    KeyTranslator translator{KeySettings{}};
    addPlayWatcher(contrast);
    addPlayWatcher(narrator);
    addPlayWatcher(translator);
    const auto newerKeys = [&] {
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
    for (;;) {
        std::unique_ptr<Host> host =
            openWebHost(playCaption, saveAsIfClosed, [&contrast](Picture& picture) {
                if (highContrastOnPage()) contrast.apply(picture);
            });
        KeyHost keys(*host, translator, newerKeys);
        SpeakingHost speaking(keys, narrator, SpeakingHost::defaultKeys());
        narrator.setInspectorHelp(inspectorHelpWords(translator.settings()));
        RunSetup setup{dataDir, std::nullopt, "/user", true};
        setup.practice = practice;
        const int status = runOn(speaking, setup).status;
        waitForRestart(status);
        game = GameState{};
    }
}
