// Keys a player chooses: the settings file read and written, a damaged file
// refused with its line and what is wrong, and level 1 played with every
// action on another key.
#include "port/key_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "host/keys.h"
#include "pc/pc.h"
#include "play/play.h"
#include "play/watch.h"
#include "player_host.h"
#include "port/narrator.h"
#include "port/speaking_host.h"
#include "port/words.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3::test {
namespace {

namespace fs = std::filesystem;

// Every action on a key of its own, none of them a default.
const char* const everyActionElsewhere =
    "up = w\n"
    "down = z\n"
    "left = a\n"
    "right = d\n"
    "back = q\n"
    "cursor-up = 8\n"
    "cursor-down = 2\n"
    "cursor-left = 4\n"
    "cursor-right = 6\n"
    "read-row = f1\n"
    "read-column = f2\n"
    "ball = f3\n"
    "status = f4\n"
    "inspector-help = f5 ?\n"
    "fullscreen = f6\n"
    "mute = f7\n"
    "screenshot = f8\n";

TEST(KeySettings, WrittenAndReadBackAsTheyWere) {
    const KeySettings defaults;
    EXPECT_EQ(KeySettings::read(defaults.text()), defaults);
    EXPECT_EQ(KeySettings::read(""), defaults);
    const KeySettings chosen = KeySettings::read(everyActionElsewhere);
    EXPECT_NE(chosen, defaults);
    EXPECT_EQ(KeySettings::read(chosen.text()), chosen);
    EXPECT_EQ(chosen.keysOf(KeyAction::InspectorHelp),
              (std::vector<std::string>{namedKey("f5"), "?"}));
    // A key bound to one action is taken from the action it had by default;
    // comments, blank lines, CR LF line ends and tabs are fine.
    const KeySettings taken = KeySettings::read("# mine\r\n\r\n\tup\t= i   up\r\n");
    EXPECT_EQ(taken.keysOf(KeyAction::Up), (std::vector<std::string>{"i", namedKey("up")}));
    EXPECT_TRUE(taken.keysOf(KeyAction::CursorUp).empty());
    EXPECT_EQ(KeySettings::read(taken.text()), taken);
}

// A controller's button bound to an action types the action's key, in play
// and out of it; one bound to nothing types nothing through the settings
// (the window then types its own key).
TEST(KeySettings, AControllersButtonsStandForTheirActions) {
    const KeySettings settings = KeySettings::read("down = pad-a down\nback = pad-start\n");
    EXPECT_EQ(KeySettings::read(settings.text()), settings);
    EXPECT_EQ(settings.actionOf(KeySettings::padKeyOf(PadButton::A)), KeyAction::Down);
    EXPECT_EQ(KeySettings::padKeyOf(PadButton::Guide), "");
    KeyTranslator translator(settings);
    for (bool inPlay : {false, true}) {
        if (inPlay) translator.levelStarted();
        EXPECT_EQ(translator.translate(KeySettings::padKeyOf(PadButton::A)), namedKey("down"));
        EXPECT_EQ(translator.translate(KeySettings::padKeyOf(PadButton::Start)), namedKey("esc"));
        EXPECT_EQ(translator.translate(KeySettings::padKeyOf(PadButton::B)), "");
    }
}

TEST(KeySettings, ADamagedFileIsRefusedWithItsLineAndWhy) {
    struct Case {
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"up w\n", "line 1: no '=' between the action and its keys"},
        {"# fine\njump = space\n", "line 2: 'jump' is no action (the actions: up down"},
        {"up = w\nup = x\n", "line 2: 'up' is named twice"},
        {"up = w\ndown = w\n", "line 2: the key 'w' is bound twice"},
        {"up = w w\n", "line 1: the key 'w' is bound twice"},
        {"up = f13\n", "line 1: 'f13' is no key"},
        {"up = pad-guide\n", "line 1: 'pad-guide' is no key"},
        {"up = \xc3\xa9\n", "line 1: '\xc3\xa9' is no key"},
        {"up down = w\n", "line 1: one action before '='"},
        {"up = w\x01\n", "line 1: a control character"},
        {std::string("up = w\0", 7), "line 1: a control character"},
        {std::string(65 * 1024, '#'), "the file is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        try {
            KeySettings::read(c.text);
            ADD_FAILURE() << "read: " << c.text.substr(0, 40);
        } catch (const KeySettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << e.what() << " for " << c.text.substr(0, 40);
        }
    }
}

TEST(KeySettings, LevelOnePlayedWithEveryActionOnAnotherKey) {
    TemporaryDir home("vt3-keys");
    const std::vector<std::string> presses = {
        // The game's own arrow and the inspector's own key do nothing now.
        namedKey("up"), "i",
        // down, the row, the cursor up, right into the goal
        "z", namedKey("f1"), "8", namedKey("f4"), "d",
        // level 2: the keys' help, then back (Esc's action) ends the game
        "?", "q"};
    std::size_t next = 0;
    PlayerHost inner;
    inner.turn = [&]() -> std::vector<std::string> {
        if (next == presses.size()) return {};
        return {presses[next++]};
    };
    const KeySettings settings = KeySettings::read(everyActionElsewhere);
    KeyTranslator translator(settings);
    KeyHost keys(inner, translator);
    std::vector<std::string> lines;
    Narrator narrator([&](const std::string& line) { lines.push_back(line); });
    SpeakingHost host(keys, narrator, SpeakingHost::defaultKeys());
    narrator.setInspectorHelp(inspectorHelpWords(settings));
    Pc pc(host, VT3_SOURCE_DATA_DIR, home.path);
    Pc::setCurrent(&pc);
    game = GameState{};
    addPlayWatcher(translator);
    addPlayWatcher(narrator);
    runStartupLoader();
    bool ended = false;
    try {
        playGame();
        ended = true;
    } catch (const PlayerDone&) {
    }
    removePlayWatcher(narrator);
    removePlayWatcher(translator);
    Pc::setCurrent(nullptr);
    EXPECT_TRUE(ended) << "back ends the game";
    // Each line as said, or how it begins.
    const std::vector<std::string> said = {
        "Level 1, 5 lives. The ball is at column 4, row 5.",
        "Rolled down. The ball is at column 4, row 18.",
        "Row 18: wall 1, open 2 to 3, ball 4, open 5 to 27, goal opening left 28, open 29, wall "
        "30.",
        "Column 4, row 17: open.",
        "Level 1, 5 lives.",
        "Rolled right into the goal at column 28, row 18: level 1 done.",
        "Password for level 2 : dabrosine",
        "Level 2, 5 lives.",
        "Inspector keys: 8 cursor up, 2 cursor down, 4 cursor left, 6 cursor right, f1 read the "
        "row, f2 read the column, f3 the ball, f4 level and lives, f5 these keys, ? these keys. "
        "The ball rolls with w, z, a and d.",
        "Game over. Password for level 2: dabrosine.",
    };
    ASSERT_EQ(lines.size(), said.size());
    for (std::size_t i = 0; i < said.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, said[i].size()), said[i]) << i;
}

// On the command line: a damaged file is said and the game plays with its
// own keys; --bind over it; a bad --bind is a usage error.
TEST(KeySettings, TheDesktopSurvivesADamagedFile) {
    TemporaryDir home("vt3-keys-home");
    writeFile(home.path / "keys.conf", "up = w\nup = x\n\xff\xfe garbage");
    const std::string options = "--home '" + home.path.string() + "'";
    const std::string play = "idle\nkey s\nidle\nkey down\nidle\nkey right\nrun 3\nstate\n";
    const Vt3Run damaged = runVt3(options, play);
    EXPECT_EQ(damaged.status, 0) << damaged.out;
    EXPECT_NE(
        damaged.out.find("keys.conf: line 2: 'up' is named twice; the original keys are used"),
        std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.out.find("level=2 "), std::string::npos) << damaged.out;

    const Vt3Run bound = runVt3(options + " --bind down=z --bind right=d",
                                "idle\nkey s\nidle\nkey z\nidle\nkey d\nrun 3\nstate\n");
    EXPECT_NE(bound.out.find("level=2 "), std::string::npos) << bound.out;

    const Vt3Run original = runVt3(options + " --original-keys", play);
    EXPECT_EQ(original.out.find("key settings"), std::string::npos) << original.out;
    EXPECT_NE(original.out.find("level=2 "), std::string::npos) << original.out;

    // A settings file that is no file, or too large for one, is read as no
    // other file of the game is: never waited on, never read whole.
    fs::remove(home.path / "keys.conf");
    ASSERT_EQ(::mkfifo((home.path / "keys.conf").c_str(), 0644), 0);
    const Vt3Run fifo = runVt3("--home '" + home.path.string() + "'", play);
    EXPECT_EQ(fifo.status, 0) << fifo.out;
    EXPECT_NE(fifo.out.find("keys.conf: cannot be read: not a regular file; the original keys"),
              std::string::npos)
        << fifo.out;
    const Vt3Run zeros = runVt3("--keys /dev/zero", play);
    EXPECT_EQ(zeros.status, 0) << zeros.out;
    EXPECT_NE(zeros.out.find("/dev/zero: cannot be read: not a regular file"), std::string::npos)
        << zeros.out;

    const Vt3Run bad = runVt3("--bind jump=space", "");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("--bind jump=space: 'jump' is no action"), std::string::npos) << bad.out;
}

}  // namespace
// The practice aids are actions too: bound elsewhere on the command line,
// their own keys do nothing in play; a binding that takes an aid's own key
// while practice is on is said once.
TEST(KeySettings, ThePracticeAidsAreBoundLikeEveryAction) {
    const Vt3Run bound =
        runVt3("--practice --bind restart=x --bind undo=y --bind hint=q",
               "idle\nkey s\nidle\nstate\nkey down\nrun 3\nkey u\nidle\nstate\nkey y\nidle\n"
               "state\nkey h\nidle\ncaption\nkey q\nidle\ncaption\nkey down\nrun 3\nkey r\n"
               "idle\nstate\nkey x\nidle\nstate\n");
    ASSERT_EQ(bound.status, 0) << bound.out;
    const std::string atStart = "level=1 theme=1 lives=5 speed=300 ball=3,4 start=3,4";
    const std::string below = "level=1 theme=1 lives=5 speed=300 ball=3,17 start=3,4";
    std::vector<std::string> states, captions;
    for (const std::string& line : piecesOf(bound.out)) {
        if (line.rfind("level=", 0) == 0) states.push_back(line.substr(0, line.find(" mode=")));
        if (line.rfind("caption ", 0) == 0) captions.push_back(line);
    }
    // u does not undo, y does; r does not restart, x does.
    EXPECT_EQ(states, (std::vector<std::string>{atStart, below, atStart, below, atStart}))
        << bound.out;
    ASSERT_EQ(captions.size(), 2u) << bound.out;
    EXPECT_EQ(captions[0].find("hint"), std::string::npos) << "h shows no hint";
    EXPECT_NE(captions[1].find("hint: ↓ down"), std::string::npos) << captions[1];

    const std::string warning =
        "vt3: the practice aids: u is up's now, not undo's; h is left's now, not hint's (the "
        "aids' keys: restart = r, undo = backspace, hint = none)\n";
    const Vt3Run taken = runVt3("--practice --bind up=u --bind left=h", "idle\n");
    EXPECT_EQ(taken.status, 0) << taken.out;
    const std::size_t at = taken.out.find(warning);
    EXPECT_NE(at, std::string::npos) << taken.out;
    EXPECT_EQ(taken.out.find("practice aids", at + warning.size()), std::string::npos)
        << "said once";
    for (const char* options : {"--bind up=u --bind left=h", "--practice --bind undo=u,y"}) {
        const Vt3Run quiet = runVt3(options, "idle\n");
        EXPECT_EQ(quiet.out.find("practice aids"), std::string::npos) << options << quiet.out;
    }
}

}  // namespace vt3::test
