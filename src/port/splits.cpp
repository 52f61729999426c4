// Splits, timed on the PC's clock.
#include "port/splits.h"

#include <cstdio>

#include "assets/game_state.h"
#include "pc/numbers.h"
#include "pc/pc_clock.h"

namespace vt3 {

// Times each level by the PC's timer counts, as a watcher that the play code calls while the
// object lives. levelStarted notes the level and the count, rolled remembers whether the latest
// roll sprang a trap, and levelLeft turns these into a finished Split. The text and JSON writers
// work on the list that levels returns.
Splits::Splits(Pc& pc) : pc_(pc) { addPlayWatcher(*this); }

Splits::~Splits() { removePlayWatcher(*this); }

std::vector<Split> Splits::levels() const {
    std::vector<Split> all = done_;
    // The level under way goes into the copy only, so asking again later gives it a larger count.
    if (inLevel_) all.push_back({level_, pc_.moment().counts - started_, "unfinished"});
    return all;
}

void Splits::levelStarted() {
    inLevel_ = true;
    level_ = static_cast<int>(wholeNumber(game.level));
    started_ = pc_.moment().counts;
    lastSprangTrap_ = false;
}

// A later roll that springs no trap clears the flag, so an early trap does not make a game left by
// Esc count as lost.
void Splits::rolled(Direction, MoveOutcome outcome) { lastSprangTrap_ = outcome == FellInTrap; }

void Splits::levelLeft(bool gameOver) {
    // Without a start there is no time to measure, so a second call in a row adds nothing.
    if (!inLevel_) return;
    inLevel_ = false;
    // The game is over by Esc, or by the trap that took the last life.
    const char* how = !gameOver ? "done" : lastSprangTrap_ ? "lost" : "left";
    done_.push_back({level_, pc_.moment().counts - started_, how});
}

std::string splitTime(std::int64_t counts) {
    // Multiplying first keeps the milliseconds. For example, 73380693 counts make 61500 ms,
    // printed as 1:01.500.
    const std::int64_t ms = counts * 1000 / PcClock::timerHz;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

std::string splitsText(const std::vector<Split>& splits) {
    std::string text;
    std::int64_t total = 0;
    for (const Split& s : splits) {
        char line[96];
        std::snprintf(line, sizeof line, "split level %2d  %s  %s\n", s.level,
                      splitTime(s.counts).c_str(), s.how.c_str());
        text += line;
        // The total adds counts, not the rounded times, so it can be some milliseconds more than
        // the printed lines add up to.
        total += s.counts;
    }
    return text + "split total     " + splitTime(total) + "  " + std::to_string(splits.size()) +
           (splits.size() == 1 ? " level\n" : " levels\n");
}

std::string splitsJson(const std::vector<Split>& splits) {
    std::string json = "{\n  \"clockHz\": " + std::to_string(PcClock::timerHz) + ",\n";
    json += "  \"levels\": [";
    std::int64_t total = 0;
    for (std::size_t i = 0; i < splits.size(); ++i) {
        const Split& s = splits[i];
        total += s.counts;
        json += std::string(i ? "," : "") + "\n    {\"level\": " + std::to_string(s.level) +
                ", \"counts\": " + std::to_string(s.counts) + ", \"time\": \"" +
                splitTime(s.counts) + "\", \"how\": \"" + s.how + "\"}";
    }
    // An empty list closes on the same line, as "levels": [].
    json += splits.empty() ? "],\n" : "\n  ],\n";
    json += "  \"total\": {\"counts\": " + std::to_string(total) + ", \"time\": \"" +
            splitTime(total) + "\"}\n}\n";
    return json;
}

}  // namespace vt3
