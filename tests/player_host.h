// A host for tests that play the game as a player does: virtual time that
// moves only while the PC waits, and whenever the game has nothing to do but
// wait for a key, a turn of the player, who answers with the keys to press
// (handed over one at a time, as fingers do). A player with nothing more to
// press ends the run (PlayerDone).
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"

namespace vt3::test {

struct PlayerDone : std::runtime_error {
    PlayerDone() : std::runtime_error("the player has nothing more to press") {}
};

class PlayerHost : public Host {
public:
    std::function<std::vector<std::string>()> turn;  // the keys to press now
    std::function<void()> presented;                 // after every present()
    double time = 0;
    int turns = 0;

    double now() override { return time; }
    double startSecondsOfDay() override { return 12 * 3600; }
    void poll(KeySink& keys) override { handOne(keys); }
    void waitUntil(double deadline, Wait kind, KeySink& keys) override {
        if (kind == Wait::Key) {
            if (pending_.empty() && std::isinf(deadline)) {
                ++turns;
                for (const std::string& key : turn ? turn() : std::vector<std::string>{})
                    pending_.push_back(key);
                if (pending_.empty()) throw PlayerDone();
            }
            if (handOne(keys)) return;
        }
        if (std::isinf(deadline)) throw std::logic_error("the PC waits for ever for time");
        if (deadline > time) time = deadline;
    }
    void present() override {
        if (presented) presented();
    }
    void sound(const Sound&) override {}

private:
    bool handOne(KeySink& keys) {
        if (pending_.empty()) return false;
        const std::string key = pending_.front();
        pending_.pop_front();
        keys.keyPressed(key);
        return true;
    }
    std::deque<std::string> pending_;
};

}  // namespace vt3::test
