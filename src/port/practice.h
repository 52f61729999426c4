// Practice: restart and undo, the rolls of a level against its par, a hint,
// sprung traps marked, and a level select on the title screen. Off unless
// the player turns it on; a replay records that it was on and each aid.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/game_state.h"
#include "pc/pc.h"
#include "play/rules.h"
#include "play/watch.h"
#include "screens/extras.h"

namespace vt3 {

// The level whose board is on the screen (its number stands under the
// board's top edge), or 0 on every other screen.
int levelOnScreen();

// The next roll of a shortest way into a goal from `from` that springs no
// trap; nullopt when no goal can be reached from there without one.
std::optional<Direction> hintFrom(const Board& board, Cell from);

// The aids by the names a replay gives them.
namespace aid {
constexpr const char* restart = "restart";
constexpr const char* undo = "undo";
constexpr const char* hint = "hint";
constexpr const char* level = "level";  // followed by the level's number
}  // namespace aid

class Practice : public Extras, public PlayWatcher {
public:
    // Attaches itself to the game's routines on `pc`, and watches play,
    // while it lives.
    explicit Practice(Pc& pc);
    ~Practice() override;
    Practice(const Practice&) = delete;
    Practice& operator=(const Practice&) = delete;

    // Told of each aid as it is used: "restart", "undo", "hint", "level 12".
    void onAid(std::function<void(const std::string&)> told) { aidTold_ = std::move(told); }

    // The practice of the run under way, or nullptr.
    static const Practice* active();

    // What the caption adds while a level is played: "rolls 2, par 8" and
    // the hint while it shows ("; hint: ← left").
    std::string captionText() const;

    int rolls() const { return static_cast<int>(undo_.size()); }
    // How many times a restart or an undo has put the ball back in this run
    // (a put-back that leaves the ball where it was counts too).
    int putBacks() const { return putBacks_; }
    std::optional<int> par() const { return par_; }
    const std::set<std::pair<int, int>>& sprungTraps() const { return marks_; }
    // The hint showing: a direction, or none when there is no way on.
    bool hintShowing() const { return hintShown_; }
    std::optional<Direction> hint() const { return hint_; }

    // Extras.
    void titleDrawn() override;
    bool titleKey(const std::string& key, bool& startPlay) override;
    void passwordKnown(int level) override;
    bool playKey(const std::string& key) override;
    void rollStarting() override;
    // PlayWatcher. A roll's start comes through Extras' rollStarting
    // (above); the watchers' own, with the direction, is left as it is.
    using PlayWatcher::rollStarting;
    void levelStarted() override;
    void rolled(Direction d, MoveOutcome outcome) override;
    void levelLeft(bool gameOver) override;

private:
    // The game and the PC as play depends on them.
    struct Saved {
        GameState game;
        PcPosition pc;
    };
    Saved save() const;
    void restore(const Saved& saved);
    void told(const std::string& what);
    void clearHint();
    // The level select: true when a level was chosen (it is game.level now).
    bool chooseLevel();
    // Marks and the hint over the picture, while the level is on the screen.
    void drawOverlay(Picture& picture) const;

    Pc& pc_;
    std::function<void(const std::string&)> aidTold_;
    bool inLevel_ = false;
    Saved start_;
    std::vector<Saved> undo_;  // before each roll of the level
    std::optional<Saved> rolling_;
    std::optional<int> par_;
    std::set<std::pair<int, int>> marks_;  // (column, row) of sprung traps
    bool hintShown_ = false;
    std::optional<Direction> hint_;
    Cell hintFrom_;
    int putBacks_ = 0;
};

}  // namespace vt3
