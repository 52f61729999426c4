// The PC's timer counts and their mapping onto the host's time.
#include "pc/pc_clock.h"

#include <algorithm>
#include <cmath>

namespace vt3 {

namespace {

// Host seconds come from sums and products of doubles; a count computed
// from one may lie a rounding error on either side of a whole number.
constexpr double roundingSlack = 1e-3;  // of a count

}  // namespace

PcClock::PcClock(double startSecondsOfDay, double hostStart)
    : startCounts_(std::llround(startSecondsOfDay * double(timerHz))), hostOffset_(hostStart) {}

std::int64_t PcClock::countsAt(double seconds) {
    const double counts = std::ceil(seconds * double(timerHz) - roundingSlack);
    // Past any count a program lives to see (or no number at all): never.
    constexpr double farthest = 0x1p62;
    if (!(counts < farthest)) return never;
    return counts > -farthest ? static_cast<std::int64_t>(counts) : -std::int64_t{1} << 62;
}

double PcClock::hostTime(std::int64_t counts) const {
    if (counts == never) return std::numeric_limits<double>::infinity();
    return hostOffset_ + double(counts) / double(timerHz);
}

std::int64_t PcClock::countAtHostTime(double hostTime, std::int64_t from, std::int64_t to) const {
    const double at = std::floor((hostTime - hostOffset_) * double(timerHz) + roundingSlack);
    if (!(at > double(from))) return from;
    if (at >= double(to)) return to;
    return static_cast<std::int64_t>(at);
}

void PcClock::reachDeadline(std::int64_t deadline, double hostNow) {
    const double late = hostNow - hostTime(deadline);
    if (late > stallSeconds) hostOffset_ += late;
    counts_ = std::max(counts_, deadline);
}

void PcClock::moveTo(std::int64_t at) { counts_ = std::max(counts_, at); }

}  // namespace vt3
