// What the play loop tells its watchers: each level on the board, where each
// move left the ball, a sprung trap and the way back to the start, and the
// board leaving the screen, in the order play does them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "host/keys.h"
#include "pc/drive.h"
#include "pc/pc.h"
#include "play/play.h"
#include "play/watch.h"
#include "player_host.h"
#include "run/temporary_dir.h"

namespace vt3::test {
namespace {

namespace fs = std::filesystem;

// Each line is built from the global game state at the moment of the call, so the log shows not
// only the order of the calls but also what play had already updated when it made them.
struct Log : PlayWatcher {
    std::vector<std::string> lines;
    static std::string at() {
        return std::to_string(int(game.ballColumn)) + "," + std::to_string(int(game.ballRow));
    }
    void levelStarted() override {
        lines.push_back("level " + std::to_string(int(game.level)) + " at " + at());
    }
    void rollStarting(Direction) override { lines.push_back("from " + at()); }
    void rolled(Direction d, MoveOutcome outcome) override {
        // Both tables are indexed by the enum values, so their order must match Direction, which
        // leaves 0 unused here, and MoveOutcome.
        static const char* const names[] = {"", "up", "down", "left", "right"};
        static const char* const outcomes[] = {"rests", "goal", "trap"};
        lines.push_back(std::string(names[d]) + " " + outcomes[outcome] + " at " + at());
    }
    void ballBackAtStart() override {
        lines.push_back("back at " + at() + " lives " + std::to_string(int(game.lives)));
    }
    void levelLeft(bool gameOver) override { lines.push_back(gameOver ? "game over" : "done"); }
};

// Plays from level 1 of the shipped data (or of a pack whose level 1 is
// `levelOne`) with `keys`, one per turn, and returns what the watcher heard.
std::vector<std::string> watch(const std::vector<std::string>& keys, float lives,
                               const std::string& levelOne = {}) {
    // Declared before the host and the PC, so it outlives both; the PC is given a directory inside
    // it for the user's files.
    TemporaryDir scratch("vt3-watch-test");
    fs::create_directories(scratch.path / "user");
    PlayerHost host;
    std::size_t next = 0;
    host.turn = [&]() -> std::vector<std::string> {
        // An empty answer makes PlayerHost throw PlayerDone, which is how a run ends when the keys
        // are used up in the middle of play.
        if (next == keys.size()) return {};
        const std::string& key = keys[next++];
        // Names such as "up" are turned into the game's key strings; a key without a name, such as
        // "x", is passed on as it stands.
        const std::string named = namedKey(key);
        return {named.empty() ? key : named};
    };
    Pc pc(host, VT3_SOURCE_DATA_DIR, scratch.path / "user");
    if (!levelOne.empty()) {
        fs::create_directories(scratch.path / "pack");
        fs::copy_file(fs::path(VT3_TESTS_DIR) / "fixtures" / "levels" / levelOne,
                      scratch.path / "pack" / "1.lev");
        pc.drive().setLevelPack(scratch.path / "pack");
    }
    Pc::setCurrent(&pc);
    // The game state is global, so without this a case would start from what the one before it
    // left.
    game = GameState{};
    Log log;
    addPlayWatcher(log);
    // Added twice and taken out once: told once.
    addPlayWatcher(log);
    removePlayWatcher(log);
    runStartupLoader();
    // Set after the loader has run, so that this is the number play begins with.
    game.lives = lives;
    // There are two ways out: playGame returns, which adds "play ended", or the host throws
    // because no keys are left, which adds nothing. The last line heard thus tells them apart.
    try {
        playGame();
        log.lines.push_back("play ended");
    } catch (const PlayerDone&) {
    }
    // The log is a local, so it must be off the watcher list before this function returns.
    removePlayWatcher(log);
    Pc::setCurrent(nullptr);
    return log.lines;
}

TEST(PlayWatch, TellsEveryMoveAndEveryLevelInTheOrderOfPlay) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        float lives;
        const char* levelOne;
        std::vector<std::string> heard;
    };
    // With lives to spare, a trap gives "trap", then "back" with 5 lives down to 4, then a new
    // "from" at the start cell. On the last life no "back" comes: "game over" follows the trap
    // directly.
    const std::vector<Case> cases = {
        {"a level won, the next left by the escape key",
         {"up", "down", "right", "x", "esc"},
         5,
         "",
         {"level 1 at 3,4", "from 3,4", "up rests at 3,1", "from 3,1", "down rests at 3,17",
          "from 3,17", "right goal at 27,17", "done", "level 2 at 3,16", "game over",
          "play ended"}},
        {"an arrow that does not move the ball, and the skip key",
         {"left", "m"},
         5,
         "",
         {"level 1 at 3,4", "from 3,4", "left rests at 1,4", "done", "level 2 at 3,16"}},
        {"a sprung trap: back at the start, a life less",
         {"right", "down"},
         5,
         "trap_crossed.lev",
         {"level 1 at 2,9", "from 2,9", "right trap at 5,9", "back at 2,9 lives 4", "from 2,9",
          "down rests at 2,17"}},
        {"the last life lost: the game is over",
         {"right"},
         1,
         "trap_crossed.lev",
         {"level 1 at 2,9", "from 2,9", "right trap at 5,9", "game over", "play ended"}},
    };
    for (const Case& c : cases) {
        // Whole lists are compared, so a missing, extra or misplaced call fails the case.
        EXPECT_EQ(watch(c.keys, c.lives, c.levelOne), c.heard) << c.what;
    }
}

}  // namespace
}  // namespace vt3::test
