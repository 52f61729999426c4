// The PC speaker as samples: a square wave over stretches of sample indices,
// its phase kept across a change of note. A host's audio output asks it for
// the next samples; it knows nothing of devices or clocks.
#pragma once

#include <cstdint>
#include <vector>

namespace vt3 {

class SquareWave {
public:
    // One stretch of sound, in sample indices: [begin, end) at hz.
    struct Span {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        double hz = 0;
    };

    // `amplitude`: the wave's height at full volume, at most 32767 so that no
    // sample ever clips.
    SquareWave(int sampleRate, double amplitude) : sampleRate_(sampleRate), amplitude_(amplitude) {}

    // The volume, 0 (silent) to 1 (the full amplitude). A change does not
    // jump: the wave's height goes there evenly over rampSeconds, so that
    // turning the sound down or muting it mid-tone makes no click.
    void setVolume(double volume);
    static constexpr double rampSeconds = 0.01;

    // Starts again at sample 0 with nothing to play (a reopened device).
    void reset(int sampleRate);
    void add(const Span& span) { spans_.push_back(span); }
    // The next `count` samples from position(): the latest-started span that
    // sounds at a sample plays it; silence where none does.
    void generate(std::int16_t* out, int count);

    std::int64_t position() const { return position_; }
    int sampleRate() const { return sampleRate_; }
    bool silent() const { return spans_.empty(); }  // nothing sounding or waiting

private:
    int sampleRate_;
    double amplitude_;
    std::int64_t position_ = 0;  // the next sample generate makes
    std::vector<Span> spans_;
    double phase_ = 0;   // of the wave, in cycles
    double volume_ = 1;  // where the gain goes
    double gain_ = 1;    // the volume now, moving towards volume_
};

}  // namespace vt3
