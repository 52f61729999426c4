// Placing sounds in the output's samples: a fixed latency, moved when the
// output's clock runs ahead or (after a silence) behind the host's.
#include "host/sample_scheduler.h"

#include <algorithm>
#include <cmath>

namespace vt3 {

namespace {

// A sound this soon after the one before follows it: the program woke up a
// little late to start it. (A rest in a tune is longer: 1/8 of the shortest
// note at the fastest tempo.)
constexpr double followingSeconds = 0.0015;
// A sound asked for this close to now starts now, not in the future.
constexpr double nowSeconds = 0.001;

}  // namespace

void SampleScheduler::start(double now, int sampleRate, int latencySamples) {
    rate_ = sampleRate;
    latency_ = latencySamples;
    start_ = now;
    anchor_ = latency_;
    lastEndTime_ = -1;
    lastEnd_ = 0;
}

std::optional<SquareWave::Span> SampleScheduler::place(const Sound& s, std::int64_t position,
                                                       bool silent, double now) {
    const std::int64_t length = std::llround((s.end - s.start) * rate_);
    if (length <= 0) return std::nullopt;
    std::int64_t begin = std::llround((s.start - start_) * rate_) + anchor_;
    if (s.start >= lastEndTime_ && s.start - lastEndTime_ <= followingSeconds &&
        lastEnd_ >= position) {
        // It joins the one before: the wake-up's lateness must not cut the wave.
        begin = lastEnd_;
    } else if (begin < position) {
        // The output's clock runs ahead of ours: everything from here on
        // moves later, so that nothing starts in the past.
        anchor_ += position + latency_ - begin;
        begin = position + latency_;
    } else if (silent && s.start <= now + nowSeconds && begin > position + 3 * latency_) {
        // It runs behind: after a silence, come back to the usual latency.
        anchor_ -= begin - (position + latency_);
        begin = position + latency_;
    }
    lastEndTime_ = s.end;
    lastEnd_ = begin + length;
    return SquareWave::Span{begin, begin + length, s.hz};
}

double SampleScheduler::heardBy() const {
    return std::max(lastEndTime_, start_) + double(latency_) / rate_;
}

}  // namespace vt3
