// The speaker's square wave, box-filtered over each sample so that a note
// between two sample frequencies does not buzz.
#include "host/square_wave.h"

#include <algorithm>
#include <cmath>

namespace vt3 {

void SquareWave::reset(int sampleRate) {
    sampleRate_ = sampleRate;
    position_ = 0;
    spans_.clear();
}

void SquareWave::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (spans_.empty()) gain_ = volume_;  // nothing sounds: no ramp needed
}

void SquareWave::generate(std::int16_t* out, int count) {
    const double gainStep = 1.0 / (rampSeconds * sampleRate_);
    const std::int64_t first = position_;
    const std::int64_t last = first + count;
    // Integral of the square wave (+1 in the first half cycle, -1 in the
    // second) from the start of its cycle.
    auto integral = [](double phase) {
        double u = phase - std::floor(phase);
        return u < 0.5 ? u : 1 - u;
    };
    std::int64_t n = first;
    while (n < last) {
        // The latest-started span sounding at n, and where its run ends.
        const Span* active = nullptr;
        std::int64_t runEnd = last;
        for (const Span& span : spans_) {
            if (span.begin <= n && n < span.end) {
                if (!active || span.begin > active->begin) active = &span;
            } else if (span.begin > n) {
                runEnd = std::min(runEnd, span.begin);
            }
        }
        if (active) runEnd = std::min(runEnd, active->end);
        const int length = static_cast<int>(runEnd - n);
        std::int16_t* o = out + (n - first);
        if (!active || active->hz <= 0 || active->hz >= sampleRate_ / 2.0) {
            std::fill(o, o + length, std::int16_t{0});  // silence, or beyond hearing
            gain_ = volume_;                            // nothing sounds: a change needs no ramp
        } else {
            const double step = active->hz / sampleRate_;
            for (int i = 0; i < length; ++i) {
                const double next = phase_ + step;
                const double average = (integral(next) - integral(phase_)) / step;
                if (gain_ != volume_)
                    gain_ = gain_ < volume_ ? std::min(volume_, gain_ + gainStep)
                                            : std::max(volume_, gain_ - gainStep);
                o[i] = static_cast<std::int16_t>(std::lround(average * amplitude_ * gain_));
                phase_ = next - std::floor(next);
            }
        }
        n = runEnd;
    }
    position_ = last;
    std::erase_if(spans_, [&](const Span& span) { return span.end <= last; });
}

}  // namespace vt3
