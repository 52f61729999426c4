// What a real machine must give the emulated PC: time, waiting, keys,
// showing a finished picture and sounding the speaker.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/picture.h"

namespace vt3 {

// Where the PC stands in its own terms: the platform operations the game has
// called so far (`serial`), the chances the host has had to hand over keys
// within the current one (`step`: each keyboard poll and each wait counts
// one, however often the host is called during the wait), and the PC's
// clock in counts of its timer (`counts`). A key handed to the PC at the same
// moment has the same effect on any host and at any load: in a poll it is
// taken at the count the clock stands at; in a wait at a later count, which
// ends a wait for a key there.
struct PcMoment {
    unsigned long long serial = 0;
    unsigned long long step = 0;
    std::int64_t counts = 0;

    friend bool operator==(const PcMoment&, const PcMoment&) = default;
    friend bool operator<(const PcMoment& a, const PcMoment& b) {
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.step != b.step ? a.step < b.step : a.counts < b.counts;
    }
    // The same poll or wait.
    bool sameStep(const PcMoment& other) const {
        return serial == other.serial && step == other.step;
    }
};

// One stretch of speaker sound, in host seconds (the time base of Host::now).
struct Sound {
    double start = 0;      // the speaker starts here
    double end = 0;        // and falls silent here
    double hz = 0;         // what the PC timer really makes: its clock / divisor
    bool isNote = false;   // from a music string; otherwise a playTone
    double nominalHz = 0;  // the frequency asked for (a note: equal-tempered)
    double ticks = 0;      // a playTone's duration in clock ticks
};

enum class Wait {
    Time,  // waiting for time to pass (a delay, a tone, the clock)
    Key,   // waiting for a key with an empty type-ahead buffer; a key ends it
};

// Receives what the host's input brings. The PC implements it.
class KeySink {
public:
    virtual ~KeySink() = default;
    // A key string as pollKey returns it: one character, or code 0 followed
    // by the scan-code letter of an extended key.
    virtual void keyPressed(const std::string& key) = 0;
};

// What a host may read of the PC it serves. The PC implements it.
class PcView {
public:
    virtual ~PcView() = default;
    // The picture the PC shows at host time `now` (the present screen; `now`
    // decides only the typing cursor's blink), with that cursor drawn in:
    // 320 x 200 on the graphics screen, 640 x 400 on the text screen.
    virtual Picture picture(double now) const = 0;
    // The same picture with a host's view of it (`view` changes the picture
    // in place) applied under the marks the PC draws over its screen, so
    // that a view never hides them.
    virtual Picture viewedPicture(double now, const std::function<void(Picture&)>& view) const {
        Picture picture = this->picture(now);
        if (view) view(picture);
        return picture;
    }
    // When, after `now`, the picture changes by itself (the cursor's blink);
    // infinity when it does not. Every other change comes with present().
    virtual double nextPictureChange(double now) const = 0;
    // The type-ahead buffer is full: a key pressed now is dropped.
    virtual bool keyBufferFull() const = 0;
    // The screen as text: 25 lines (40 or 80 columns) in UTF-8, each with a
    // line end, trailing blanks cut. On the graphics screen a cell shows as
    // the character whose glyph it holds in one colour on colour 0, a blank
    // when all colour 0, and as ¤ otherwise. The cursor is not text.
    virtual std::string screenText() const = 0;
    // Where the PC stands now; during a wait, `counts` is where it began.
    virtual PcMoment moment() const = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The PC this host serves; called once by the Pc's constructor.
    virtual void attach(PcView& pc) { (void)pc; }

    // Seconds since the host started; never goes back.
    virtual double now() = 0;
    // Local time of day, in seconds since midnight, at now() == 0.
    virtual double startSecondsOfDay() = 0;

    // Hands pending input to `keys` without waiting.
    virtual void poll(KeySink& keys) = 0;
    // Sleeps until now() >= deadline; with Wait::Key also returns as soon as
    // a key has been handed to `keys`. Input that arrives meanwhile is handed
    // to `keys` in any case.
    virtual void waitUntil(double deadline, Wait kind, KeySink& keys) = 0;

    // The PC's picture changed and the PC is about to wait: show it. The host
    // may show it later (at most once per display refresh), reading the
    // picture through PcView::picture() when it does.
    virtual void present() = 0;

    // The speaker will sound this (start may lie in the future: queued music).
    virtual void sound(const Sound& s) = 0;

    // The PC has just replaced a file in the user directory. A host that
    // keeps that directory somewhere else saves it now, before the game
    // goes on.
    virtual void filesWritten() {}
};

// A host in front of another, which it hands everything to: a decorator
// (keys translated, the game told in words, a shared level's end) overrides
// only what it changes.
class ForwardingHost : public Host {
public:
    explicit ForwardingHost(Host& inner) : inner_(inner) {}
    void attach(PcView& pc) override { inner_.attach(pc); }
    double now() override { return inner_.now(); }
    double startSecondsOfDay() override { return inner_.startSecondsOfDay(); }
    void poll(KeySink& keys) override { inner_.poll(keys); }
    void waitUntil(double deadline, Wait kind, KeySink& keys) override {
        inner_.waitUntil(deadline, kind, keys);
    }
    void present() override { inner_.present(); }
    void sound(const Sound& s) override { inner_.sound(s); }
    void filesWritten() override { inner_.filesWritten(); }

protected:
    Host& inner_;
};

// A host's own end of a run that is a failure (a script line it cannot run,
// a rest that never comes): what() says what, and the program exits with
// `status`.
struct HostFailure : std::runtime_error {
    HostFailure(const std::string& what, int exitStatus)
        : std::runtime_error(what), status(exitStatus) {}
    int status;
};

}  // namespace vt3
