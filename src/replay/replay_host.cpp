// The replay host: recorded keys handed over at the recorded moments, the
// run held to its recorded path, and the pace of a watched replay.
#include "replay/replay_host.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pc/error.h"
#include "pc/pc_clock.h"

namespace vt3 {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double lateSeconds = 0.25;  // a watched replay this far behind does not rush
constexpr double slowest = 1.0 / 8, fastest = 64;

// The host time of a count. The replay's host time is the PC's own time: it
// starts at 0 with the PC and never stalls, so the PC maps it the same way.
double timeOfCount(std::int64_t counts) { return double(counts) / double(PcClock::timerHz); }

std::string momentText(const PcMoment& at) {
    return "operation " + std::to_string(at.serial) + ", step " + std::to_string(at.step) +
           ", count " + std::to_string(at.counts);
}

// Ends that came from outside the game, at one of its polls or waits: the
// host ended the run, a viewer stopped it, or the host itself failed (a
// script line it could not run, an idle that never came).
bool cutOff(RunEnd how) {
    return how == RunEnd::Closed || how == RunEnd::Stopped || how == RunEnd::Failed;
}

}  // namespace

ReplayHost::ReplayHost(const Replay& replay, Host* window) : replay_(replay), window_(window) {}

void ReplayHost::stopAt(std::vector<double> seconds, std::function<void(double)> reached) {
    std::sort(seconds.begin(), seconds.end());
    stops_ = std::move(seconds);
    nextStop_ = 0;
    reached_ = std::move(reached);
}

void ReplayHost::attach(PcView& pc) {
    pc_ = &pc;
    if (window_) {
        window_->attach(*this);
        anchorTime_ = time_;
        anchorWindow_ = window_->now();
    }
}

double ReplayHost::startSecondsOfDay() { return timeOfCount(replay_.clock); }

void ReplayHost::present() {
    if (window_) window_->present();
}

void ReplayHost::sound(const Sound& s) {
    if (!window_) return;
    Sound shown = s;
    shown.start = windowTimeOf(s.start);
    shown.end = windowTimeOf(s.end);
    window_->sound(shown);
}

// --- following the recording ------------------------------------------------------

void ReplayHost::follow(const PcMoment& at) const {
    if (next_ < replay_.keys.size() && replay_.keys[next_].at < at) {
        const ReplayKey& k = replay_.keys[next_];
        throw ReplayDiverged("the key on line " + std::to_string(k.line) + " is due at " +
                             momentText(k.at) + ", but the game went on to " + momentText(at));
    }
    // Nor does the game's time ever pass the end's.
    if (replay_.end.at < at || at.counts > replay_.end.at.counts) {
        throw ReplayDiverged("the game went on past the end of the recording (line " +
                             std::to_string(replay_.end.line) + "), to " + momentText(at));
    }
}

bool ReplayHost::handOver(const PcMoment& at, KeySink& keys) {
    bool handed = false;
    for (; next_ < replay_.keys.size() && replay_.keys[next_].at.sameStep(at); ++next_) {
        advanceTo(std::max(timeOfCount(replay_.keys[next_].at.counts), time_));
        keys.keyPressed(replay_.keys[next_].key);
        handed = true;
    }
    return handed;
}

void ReplayHost::endIfHere(const PcMoment& at) const {
    // These ends came from outside the game, at one of its polls or waits.
    const ReplayEnd& end = replay_.end;
    if (!cutOff(end.how) || next_ != replay_.keys.size() || !end.at.sameStep(at)) return;
    if (end.how == RunEnd::Failed) throw HostFailure(end.message, 2);
    throw end.how == RunEnd::Stopped ? ProgramExit::stopped() : ProgramExit::endedByHost();
}

void ReplayHost::poll(KeySink& keys) {
    if (ended_ && ended_()) throw ProgramExit::endedByHost();
    const PcMoment at = pc_->moment();
    follow(at);
    if (window_) {
        window_->poll(*this);
        applyControls(time_);
        if (stopRequested_) throw ProgramExit::stopped();
    }
    handOver(at, keys);
    endIfHere(at);
}

void ReplayHost::waitUntil(double deadline, Wait kind, KeySink& keys) {
    if (ended_ && ended_()) throw ProgramExit::endedByHost();
    const PcMoment at = pc_->moment();
    follow(at);
    const bool handed = handOver(at, keys);
    endIfHere(at);
    if (handed && kind == Wait::Key) return;
    // A wait for a key alone that the recording's host gave up (the PC then
    // goes on as from an empty poll): nothing more came in it.
    if (std::isinf(deadline)) {
        giveUp(at);
        return;
    }
    advanceTo(deadline);
}

// The PC's time stands still while waits for a key alone are given up, so a
// game that polls again at once gives them up again and again. A recording
// gives up only a few in one operation before the key or the end that comes
// in a later one (a window woken by something that is not a key); a game
// that keeps giving them up in one operation waits for a key the recording
// does not hold for it, and would wait for ever.
void ReplayHost::giveUp(const PcMoment& at) {
    constexpr int mostGivenUp = 1000;
    // And in all: no recording gives up nearly as many (a window gives up a
    // wait only when woken by something that is not a key), and the game
    // that keeps giving up without end, one operation after another, while
    // the recording's end lies ever further ahead, is stopped here.
    constexpr unsigned long mostGivenUpInAll = 100000;
    if (++givenUpInAll_ > mostGivenUpInAll) {
        throw ReplayDiverged("the game gave up waiting for a key " +
                             std::to_string(mostGivenUpInAll) +
                             " times, more than any recording does; the last at " + momentText(at));
    }
    if (at.serial != givenUpSerial_) {
        givenUpSerial_ = at.serial;
        givenUp_ = 0;
    }
    const bool keyInThisOperation =
        next_ < replay_.keys.size() && replay_.keys[next_].at.serial == at.serial;
    if (keyInThisOperation || ++givenUp_ <= mostGivenUp) return;
    if (next_ < replay_.keys.size()) {
        const ReplayKey& k = replay_.keys[next_];
        throw ReplayDiverged("the game waits for a key at " + momentText(at) +
                             " that the recording does not have; its next key, on line " +
                             std::to_string(k.line) + ", is due at " + momentText(k.at));
    }
    throw ReplayDiverged("the game waits for a key at " + momentText(at) +
                         " that the recording does not have; it ends on line " +
                         std::to_string(replay_.end.line) + " at " + momentText(replay_.end.at));
}

// --- time -------------------------------------------------------------------------

void ReplayHost::advanceTo(double target) {
    target = std::max(target, time_);
    while (nextStop_ < stops_.size() &&
           timeOfCount(PcClock::countsAt(stops_[nextStop_])) <= target) {
        paceTo(std::max(timeOfCount(PcClock::countsAt(stops_[nextStop_])), time_));
        const double seconds = stops_[nextStop_++];
        if (window_) {
            paused_ = true;
            pausedAt_ = time_;
        }
        if (reached_) reached_(seconds);
    }
    paceTo(target);
}

double ReplayHost::windowTimeOf(double time) const {
    return anchorWindow_ + (time - anchorTime_) / speed_;
}

// Where the replay's time has got to by the window's clock, up to `target`.
double ReplayHost::timeOfWindow(double target) const {
    if (paused_) return pausedAt_;
    const double t = anchorTime_ + (window_->now() - anchorWindow_) * speed_;
    return std::clamp(t, time_, std::max(target, time_));
}

void ReplayHost::paceTo(double target) {
    if (!window_) {
        time_ = target;
        return;
    }
    // Far behind (the machine was busy or asleep): carry on from here.
    if (!paused_ && window_->now() > windowTimeOf(time_) + lateSeconds) {
        anchorTime_ = time_;
        anchorWindow_ = window_->now();
    }
    for (;;) {
        applyControls(target);
        if (stopRequested_) throw ProgramExit::stopped();
        if (paused_) {
            window_->waitUntil(infinity, Wait::Key, *this);
            continue;
        }
        const double due = windowTimeOf(target);
        if (window_->now() >= due) break;
        window_->waitUntil(due, Wait::Key, *this);
    }
    time_ = target;
}

Picture ReplayHost::picture(double now) const { return viewedPicture(now, {}); }

Picture ReplayHost::viewedPicture(double now, const std::function<void(Picture&)>& view) const {
    // The replay's time at that window time, never past where it has got to.
    const double at = paused_ ? pausedAt_ : anchorTime_ + (now - anchorWindow_) * speed_;
    return pc_->viewedPicture(std::min(at, time_), view);
}

double ReplayHost::nextPictureChange(double now) const {
    if (paused_) return infinity;
    return windowTimeOf(pc_->nextPictureChange(anchorTime_ + (now - anchorWindow_) * speed_));
}

void ReplayHost::keyPressed(const std::string& key) {
    if (key == "\x1b") {
        stopRequested_ = true;
    } else if (key == " " || key == "p" || key == "P") {
        pauseToggled_ = !pauseToggled_;
    } else if (key == "+" || key == "=") {
        ++speedSteps_;
    } else if (key == "-" || key == "_") {
        --speedSteps_;
    }
}

void ReplayHost::applyControls(double target) {
    if (!pauseToggled_ && speedSteps_ == 0) return;
    const double at = timeOfWindow(target);
    if (pauseToggled_) {
        paused_ = !paused_;
        pausedAt_ = at;
    }
    for (; speedSteps_ > 0; --speedSteps_) speed_ = std::min(fastest, speed_ * 2);
    for (; speedSteps_ < 0; ++speedSteps_) speed_ = std::max(slowest, speed_ / 2);
    pauseToggled_ = false;
    anchorTime_ = at;
    anchorWindow_ = window_->now();
    if (!paceTold_) return;
    if (paused_) {
        paceTold_("paused");
    } else if (speed_ >= 1) {
        paceTold_("at " + std::to_string(std::lround(speed_)) + "x");
    } else {
        paceTold_("at 1/" + std::to_string(std::lround(1 / speed_)) + "x");
    }
}

}  // namespace vt3
