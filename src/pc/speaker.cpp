// The PC speaker's schedule: foreground tones and music that wait for the
// sound before them, and the 38-entry background queue that "MB" turns on.
#include "pc/speaker.h"

#include <algorithm>
#include <cmath>

#include "pc/error.h"
#include "pc/timer.h"

namespace vt3 {

namespace {

constexpr double tickSeconds = countsPerTick / timerClockHz;

}  // namespace

Speaker::Speaker(std::function<double()> now, std::function<void(double)> sleepUntil,
                 std::function<void(const Sound&)> sound)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)), sound_(std::move(sound)) {}

double Speaker::timerHz(double hz) {
    if (!(hz > 0)) return 0;
    const double divisor = std::clamp(std::round(timerClockHz / hz), 1.0, 65535.0);
    return timerClockHz / divisor;
}

// A background entry leaves the queue when it has finished playing: the
// queue holds what is playing now and what waits behind it. Before an entry
// is queued, this makes room, waiting for the oldest entry to end if all 38
// places are taken. Once that wait is over the entry has ended, whatever the
// clock reads: a clock in whole timer counts may stop a hair short of an end
// in seconds, and must not be asked again for the same moment.
void Speaker::makeRoom() {
    auto dropEnded = [&] {
        const double now = now_();
        while (!entryEnds_.empty() && entryEnds_.front() <= now) entryEnds_.pop_front();
    };
    dropEnded();
    while (static_cast<int>(entryEnds_.size()) >= queueSize) {
        sleepUntil_(entryEnds_.front());
        entryEnds_.pop_front();
        dropEnded();
    }
}

void Speaker::playTone(float frequency, float ticks) {
    if (!(frequency >= 37 && frequency <= 32767) || !(ticks >= 0) || std::isinf(ticks)) {
        illegalFunctionCall();
    }
    // A duration of 0 sounds nothing and waits for nothing.
    if (ticks == 0) return;
    const double seconds = ticks * tickSeconds;
    Sound s;
    s.hz = timerHz(frequency);
    s.nominalHz = frequency;
    s.ticks = ticks;
    if (state_.background) {
        makeRoom();
        s.start = std::max(now_(), end_);
        s.end = s.start + seconds;
        entryEnds_.push_back(s.end);
    } else {
        // A tone that waited for the one before starts the moment it ends,
        // however late the wait itself wakes up.
        if (end_ > now_()) {
            sleepUntil_(end_);
            s.start = end_;
        } else {
            s.start = now_();
        }
        s.end = s.start + seconds;
    }
    end_ = s.end;
    sound_(s);
}

void Speaker::playMusic(const std::string& music) {
    const std::vector<Note> notes = parseMusic(music, state_);
    // An "MB" (or "MF") anywhere in the string decides how the whole string plays.
    const bool background = state_.background;
    for (const Note& note : notes) {
        Sound s;
        s.hz = timerHz(note.hz);
        s.nominalHz = note.hz;
        s.isNote = true;
        if (background) makeRoom();  // the tone's entry
        s.start = std::max(now_(), end_);
        s.end = s.start + note.seconds * 7.0 / 8.0;
        const double slotEnd = s.start + note.seconds;
        sound_(s);
        if (background) {
            entryEnds_.push_back(s.end);
            end_ = s.end;
            makeRoom();  // the gap's entry: the silent eighth of the slot
            entryEnds_.push_back(slotEnd);
        }
        end_ = slotEnd;
    }
    if (!background && end_ > now_()) sleepUntil_(end_);
}

}  // namespace vt3
