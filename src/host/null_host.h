// A host that shows nothing, plays nothing and types no key, in virtual time
// that jumps to each deadline: for the tools that run the game's routines
// without a player (the level tool, the fuzz harnesses). A wait for a key,
// or for ever, ends the run as a host does (ProgramExit).
#pragma once

#include <cmath>

#include "host/host.h"
#include "pc/error.h"

namespace vt3 {

class NullHost : public Host {
public:
    double now() override { return time_; }
    double startSecondsOfDay() override { return 12 * 3600; }
    void poll(KeySink&) override {}
    void waitUntil(double deadline, Wait kind, KeySink&) override {
        if (kind == Wait::Key || std::isinf(deadline)) throw ProgramExit::endedByHost();
        if (deadline > time_) time_ = deadline;
    }
    void present() override {}
    void sound(const Sound&) override {}

protected:
    double time_ = 0;
};

}  // namespace vt3
