// Where the speaker's sounds fall in an audio output's stream of samples.
// Sounds are timed in host seconds; the output plays its samples on a clock
// of its own. The scheduler places each sound a latency ahead of the output,
// follows the output's clock when the two drift apart, and lets a sound that
// follows the one before join it without a gap. It knows nothing of devices
// or threads: the host tells it how far the output has got.
#pragma once

#include <cstdint>
#include <optional>

#include "host/host.h"
#include "host/square_wave.h"

namespace vt3 {

class SampleScheduler {
public:
    // A new stream at host time `now`, at `sampleRate`: its sample 0 is made
    // then, and sounds go `latencySamples` behind the time they are due so
    // that one due "now" never lies partly in the past.
    void start(double now, int sampleRate, int latencySamples);

    // The samples of sound `s`, given the output's position (the next sample
    // it makes), whether anything of the stream still sounds or waits
    // there, and the host time now. nullopt for a sound too short for a
    // sample.
    std::optional<SquareWave::Span> place(const Sound& s, std::int64_t position, bool silent,
                                          double now);

    // Host time by which everything placed so far has been heard.
    double heardBy() const;

private:
    int rate_ = 48000;
    std::int64_t latency_ = 0;
    double start_ = 0;
    std::int64_t anchor_ = 0;   // the sample index of host time start_
    double lastEndTime_ = -1;   // host time where the last sound ends
    std::int64_t lastEnd_ = 0;  // and its sample index
};

}  // namespace vt3
