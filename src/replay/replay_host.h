// The host that plays a replay: it hands the PC every recorded key at the
// moment the PC took it, in virtual time, either as fast as it goes (to check
// a replay) or at the recorded pace in another host's window (to watch one).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"
#include "replay/replay.h"

namespace vt3 {

// The run did not follow its recording; what() says where.
struct ReplayDiverged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ReplayHost : public Host, private KeySink, private PcView {
public:
    // With `window`, the replay is shown in that host's window at the
    // recorded pace, with its sound; the window's keys control the replay
    // (Esc stops it, Space or P pauses it, + and - make it faster and
    // slower) and never reach the game.
    explicit ReplayHost(const Replay& replay, Host* window = nullptr);

    // At these moments of the PC's time (seconds since it started)
    // `reached(seconds)` is called, and a watched replay pauses there.
    void stopAt(std::vector<double> seconds, std::function<void(double)> reached);

    // From now on the run ends, as the host ends it (RunEnd::Closed), at
    // the first poll or wait after `ended()` says so (a termination signal).
    void endWhen(std::function<bool()> ended) { ended_ = std::move(ended); }

    // Told how a watched replay goes after Space, + or -: "paused", "at 2x",
    // "at 1/4x".
    void onPaceChange(std::function<void(const std::string&)> told) { paceTold_ = std::move(told); }

    void attach(PcView& pc) override;
    double now() override { return time_; }
    double startSecondsOfDay() override;
    void poll(KeySink& keys) override;
    void waitUntil(double deadline, Wait kind, KeySink& keys) override;
    void present() override;
    void sound(const Sound& s) override;

private:
    // The window's keys.
    void keyPressed(const std::string& key) override;
    // The PC as the window sees it: in the window's time.
    Picture picture(double now) const override;
    Picture viewedPicture(double now, const std::function<void(Picture&)>& view) const override;
    double nextPictureChange(double now) const override;
    bool keyBufferFull() const override { return pc_->keyBufferFull(); }
    std::string screenText() const override { return pc_->screenText(); }
    PcMoment moment() const override { return pc_->moment(); }

    // Throws ReplayDiverged when the PC has gone past a recorded key or the
    // recorded end without meeting it.
    void follow(const PcMoment& at) const;
    // Hands over the keys taken in this poll or wait, each at its count;
    // whether there were any.
    bool handOver(const PcMoment& at, KeySink& keys);
    // Ends the run here when the recording was ended here by its host.
    void endIfHere(const PcMoment& at) const;
    // A wait for a key alone given up; throws ReplayDiverged when the game
    // gives them up without end where the recording has no key.
    void giveUp(const PcMoment& at);
    // Lets virtual time pass to `target`, at the window's pace if any.
    void advanceTo(double target);
    void paceTo(double target);
    // Takes in the keys pressed in the window; `target` bounds the replay's
    // time meanwhile.
    void applyControls(double target);
    double windowTimeOf(double time) const;
    double timeOfWindow(double target) const;

    const Replay& replay_;
    Host* window_;
    PcView* pc_ = nullptr;
    std::size_t next_ = 0;                  // the next recorded key
    unsigned long long givenUpSerial_ = 0;  // the operation of the last wait given up
    int givenUp_ = 0;                       // and how many it gave up
    unsigned long givenUpInAll_ = 0;        // waits given up in the whole run
    double time_ = 0;                       // the host time the PC sees: its own seconds

    std::vector<double> stops_;  // seconds of the PC's time, in order
    std::size_t nextStop_ = 0;
    std::function<void(double)> reached_;

    // Watching: virtual time `anchorTime_` was window time `anchorWindow_`.
    double anchorTime_ = 0;
    double anchorWindow_ = 0;
    double speed_ = 1;
    bool paused_ = false;
    double pausedAt_ = 0;  // the replay's time when it paused
    bool stopRequested_ = false;
    int speedSteps_ = 0;  // asked for by + and - since the last look
    bool pauseToggled_ = false;
    std::function<void(const std::string&)> paceTold_;
    std::function<bool()> ended_;
};

}  // namespace vt3
