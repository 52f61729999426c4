// The whole game played by ear: a player who has only the narrator's lines
// reads every board through the inspector, rebuilds it from those words
// (never from the level files), finds the moves with the level tool's solver
// over what it heard, and plays them, learning each trap where the ball
// falls, up to the ending credits. No part of play is picture-only.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "host/keys.h"
#include "pc/error.h"
#include "pc/pc.h"
#include "play/play.h"
#include "play/watch.h"
#include "player_host.h"
#include "port/narrator.h"
#include "port/solver.h"
#include "port/speaking_host.h"
#include "run/temporary_dir.h"
#include "screens/title.h"

namespace vt3::test {
namespace {

// A cell's words back to its code; nullopt for words the narrator never says.
std::optional<TileCode> codeOfWords(const std::string& words) {
    static const std::pair<const char*, TileCode> names[] = {
        {"wall", Wall},
        {"open", Empty},
        {"ball", Empty},
        {"trap", HiddenTrap},
        {"portal", Portal},
        {"goal opening up", GoalUp},
        {"goal opening down", GoalDown},
        {"goal opening left", GoalLeft},
        {"goal opening right", GoalRight},
        {"funnel leading up", FunnelUp},
        {"funnel leading down", FunnelDown},
        {"funnel leading left", FunnelLeft},
        {"funnel leading right", FunnelRight},
    };
    for (const auto& [name, code] : names)
        if (words == name) return code;
    return std::nullopt;
}

// The player: what it heard, and what it makes of it.
class EarPlayer {
public:
    std::vector<std::string> heard;
    std::vector<int> levelsDone;
    std::string problem;  // the first thing the player could not make sense of
    bool creditsHeard = false;
    int trapsSprung = 0;
    int gamesOver = 0;

    std::vector<std::string> turn() {
        std::vector<std::string> keys;
        for (; read_ < heard.size() && keys.empty(); ++read_) keys = react(heard[read_]);
        if (keys.empty() && !pendingMoves_.empty()) keys = nextMove();
        return keys;
    }

private:
    std::vector<std::string> react(const std::string& line) {
        std::smatch m;
        if (line == "[S]tart Game") {
            if (creditsHeard) return {};  // back on the title: done
            if (!password_.empty()) {
                std::vector<std::string> keys = {"p"};
                for (char c : password_) keys.push_back(std::string(1, c));
                keys.push_back(namedKey("enter"));
                password_.clear();
                return keys;
            }
            return {"s"};
        }
        if (std::regex_match(line, m, std::regex("Password for level: (\\d+)"))) {
            // Any key goes on; from level 2 the title needs its start key too.
            return {"x"};
        }
        if (std::regex_search(line, m, std::regex("^Level (\\d+), "))) {
            level_ = std::stoi(m[1]);
            if (!ballFrom(line)) return {};
            start_ = ball_;
            if (level_ != boardLevel_) traps_.clear();
            rows_.assign(Board::rows, "");
            // Up to the first row, then each row read, top to bottom.
            std::vector<std::string> keys(Board::rows, "i");
            keys.push_back("o");
            for (int r = 1; r < Board::rows; ++r) {
                keys.push_back("k");
                keys.push_back("o");
            }
            return keys;
        }
        if (std::regex_match(line, m, std::regex("Row (\\d+): (.*)\\."))) {
            const int row = std::stoi(m[1]);
            rows_[std::size_t(row - 1)] = m[2];
            if (row == Board::rows) return plan();
            return {};
        }
        if (std::regex_search(line, m, std::regex("into the goal at .*: level (\\d+) done"))) {
            levelsDone.push_back(std::stoi(m[1]));
            pendingMoves_.clear();
            return {};
        }
        if (std::regex_search(line, m,
                              std::regex("fell into a hidden trap at column (\\d+), row (\\d+)"))) {
            ++trapsSprung;
            traps_.push_back({std::stoi(m[1]) - 1, std::stoi(m[2]) - 1});
            pendingMoves_.clear();
            return {};
        }
        if (line.rfind("Back at the start", 0) != std::string::npos ||
            line.find(" left. Back at the start. ") != std::string::npos) {
            if (!ballFrom(line)) return {};
            return plan();
        }
        if (line.rfind("Rolled ", 0) == 0 || line.find(": the ball does not move.") != line.npos) {
            if (!ballFrom(line)) return {};
            return nextMove();
        }
        if (std::regex_search(line, m,
                              std::regex("^Game over\\. Password for level \\d+: (\\w+)"))) {
            ++gamesOver;
            password_ = m[1];
            return {};
        }
        if (line == "You beat Vask Trolmy 3!") creditsHeard = true;
        if (creditsHeard && line.find("esc") != std::string::npos) return {namedKey("esc")};
        return {};
    }

    bool ballFrom(const std::string& line) {
        std::smatch m;
        if (!std::regex_search(line, m,
                               std::regex("The ball is at column (\\d+), row (\\d+)\\."))) {
            fail("no ball in: " + line);
            return false;
        }
        ball_ = {std::stoi(m[1]) - 1, std::stoi(m[2]) - 1};
        return true;
    }

    // The board as heard, and the solver's way through it from the ball.
    std::vector<std::string> plan() {
        Board board;
        for (int row = 0; row < Board::rows; ++row) {
            if (!fillRow(board, row)) return {};
        }
        for (const Cell& trap : traps_) board.at(trap.column, trap.row) = HiddenTrap;
        boardLevel_ = level_;
        const levels::Solution solution = levels::solve(board, ball_);
        if (!solution.solved) {
            fail("level " + std::to_string(level_) + " as heard has no way to a goal");
            return {};
        }
        pendingMoves_.assign(solution.moves.begin(), solution.moves.end());
        return nextMove();
    }

    bool fillRow(Board& board, int row) {
        const std::string& words = rows_[std::size_t(row)];
        if (words.empty()) {
            fail("row " + std::to_string(row + 1) + " of level " + std::to_string(level_) +
                 " never heard");
            return false;
        }
        static const std::regex run("([a-z ]+?) (\\d+)(?: to (\\d+))?(?:, |$)");
        int next = 0;
        for (auto it = std::sregex_iterator(words.begin(), words.end(), run);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            const std::optional<TileCode> code = codeOfWords(m[1]);
            const int from = std::stoi(m[2]) - 1;
            const int to = m[3].matched ? std::stoi(m[3]) - 1 : from;
            if (!code || from != next || to < from || to >= Board::columns) {
                fail("cannot read row " + std::to_string(row + 1) + ": " + words);
                return false;
            }
            for (int c = from; c <= to; ++c) board.at(c, row) = *code;
            next = to + 1;
        }
        if (next != Board::columns) {
            fail("row " + std::to_string(row + 1) + " is short: " + words);
            return false;
        }
        return true;
    }

    std::vector<std::string> nextMove() {
        if (pendingMoves_.empty()) return {};
        const Direction d = pendingMoves_.front();
        pendingMoves_.erase(pendingMoves_.begin());
        return {namedKey(levels::directionName(d))};
    }

    void fail(const std::string& why) {
        if (problem.empty()) problem = why;
    }

    std::size_t read_ = 0;
    int level_ = 0;
    int boardLevel_ = 0;
    Cell ball_, start_;
    std::vector<std::string> rows_;
    std::vector<Cell> traps_;
    std::vector<Direction> pendingMoves_;
    std::string password_;
};

TEST(SpokenPlaythrough, EveryLevelPlayedFromTheNarratorsWordsAlone) {
    TemporaryDir home("vt3-spoken");
    EarPlayer player;
    PlayerHost inner;
    inner.turn = [&] { return player.turn(); };
    Narrator narrator([&](const std::string& line) { player.heard.push_back(line); });
    SpeakingHost host(inner, narrator, SpeakingHost::defaultKeys());
    Pc pc(host, VT3_SOURCE_DATA_DIR, home.path);
    Pc::setCurrent(&pc);
    game = GameState{};
    addPlayWatcher(narrator);
    try {
        seedRandom(clockSeconds());
        runStartupLoader();
        for (int games = 0; games < 10; ++games) {
            showTitleScreen();
            playGame();
        }
    } catch (const PlayerDone&) {
    } catch (const ProgramExit&) {
    }
    removePlayWatcher(narrator);
    Pc::setCurrent(nullptr);

    EXPECT_EQ(player.problem, "");
    std::vector<int> every;
    for (int level = 1; level <= lastLevel; ++level) every.push_back(level);
    // Each level done once, in order; a game lost on the way goes on from
    // its password, which the player also had from the narrator.
    std::vector<int> done = player.levelsDone;
    done.erase(std::unique(done.begin(), done.end()), done.end());
    EXPECT_EQ(done, every);
    EXPECT_TRUE(player.creditsHeard);
    std::printf("played by ear: %zu lines heard, %d traps sprung, %d games lost\n",
                player.heard.size(), player.trapsSprung, player.gamesOver);
}

}  // namespace
}  // namespace vt3::test
