// The PC speaker: single tones and music, played in the foreground (each
// call waits for the sound before it) until "MB" switches everything to the
// background queue of 38 entries for the rest of the run.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/host.h"
#include "platform/music.h"

namespace vt3 {

class Speaker {
public:
    static constexpr int queueSize = 38;  // a tone takes one entry, a note two

    // sleepUntil(deadline) lets host time pass (showing the picture first).
    Speaker(Host& host, std::function<void(double)> sleepUntil);

    void playTone(float frequency, float ticks);
    void playMusic(const std::string& music);

    bool background() const { return state_.background; }
    // Host time at which everything scheduled so far has ended.
    double soundEnd() const { return end_; }
    // The real frequency the PC timer makes for a requested one.
    static double timerHz(double hz);

private:
    void makeRoom();  // waits while the background queue is full

    Host& host_;
    std::function<void(double)> sleepUntil_;
    MusicState state_;
    double end_ = 0;
    std::deque<double> entryEnds_;  // end times of queued entries (background), oldest first
};

}  // namespace vt3
