// A runner's splits: for each level played, the game's time from the
// level's first picture to its end, read off the PC's clock (which a replay
// makes exact), so that every host gives the same figures for a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "play/watch.h"

namespace vt3 {

struct Split {
    int level = 0;
    std::int64_t counts = 0;  // of the PC's timer, 1193182 a second
    std::string how;          // done, left, lost, or unfinished (the run ended first)
};

class Splits : public PlayWatcher {
public:
    // Watches play on `pc` while it lives.
    explicit Splits(Pc& pc);
    ~Splits() override;
    Splits(const Splits&) = delete;
    Splits& operator=(const Splits&) = delete;

    // The levels played so far; a level under way counts as unfinished,
    // up to now.
    std::vector<Split> levels() const;

    void levelStarted() override;
    void rolled(Direction d, MoveOutcome outcome) override;
    void ballBackAtStart() override { lastSprangTrap_ = false; }
    void levelLeft(bool gameOver) override;

private:
    Pc& pc_;
    std::vector<Split> done_;
    bool inLevel_ = false;
    int level_ = 0;
    std::int64_t started_ = 0;
    bool lastSprangTrap_ = false;
};

// "0:12.345": minutes and seconds to the millisecond (rounded down).
std::string splitTime(std::int64_t counts);
// The lines --verify prints: one a level, then the total.
std::string splitsText(const std::vector<Split>& splits);
// The same as JSON, for timers to read.
std::string splitsJson(const std::vector<Split>& splits);

}  // namespace vt3
