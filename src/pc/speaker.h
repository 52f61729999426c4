// The PC speaker: single tones and music, played in the foreground (each
// call waits for the sound before it) until "MB" switches everything to the
// background queue of 38 entries for the rest of the run.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "host/host.h"
#include "pc/music.h"

namespace vt3 {

class Speaker {
public:
    static constexpr int queueSize = 38;  // a tone takes one entry, a note two

    // Times are the PC's seconds: now() reads its clock, sleepUntil(t) lets
    // its time pass to t (showing the picture first), and sound(s) hands a
    // scheduled sound on to the host.
    Speaker(std::function<double()> now, std::function<void(double)> sleepUntil,
            std::function<void(const Sound&)> sound);

    void playTone(float frequency, float ticks);
    void playMusic(const std::string& music);

    bool background() const { return state_.background; }
    // The time at which everything scheduled so far has ended.
    double soundEnd() const { return end_; }
    // The real frequency the PC timer makes for a requested one.
    static double timerHz(double hz);

private:
    void makeRoom();  // waits while the background queue is full

    std::function<double()> now_;
    std::function<void(double)> sleepUntil_;
    std::function<void(const Sound&)> sound_;
    MusicState state_;
    double end_ = 0;
    std::deque<double> entryEnds_;  // end times of queued entries (background), oldest first
};

}  // namespace vt3
