// The PC's own time: whole counts of its timer since the PC was
// switched on. It moves only while the PC waits, by exactly what the wait
// asked for, or to the moment a key ended it, so the game sees the same clock
// on every host and at any load. The host's real time is mapped onto it.
#pragma once

#include <cstdint>
#include <limits>

#include "pc/timer.h"

namespace vt3 {

class PcClock {
public:
    static constexpr std::int64_t timerHz = std::int64_t(timerClockHz);  // counts a second
    static constexpr std::int64_t countsPerTick = std::int64_t(vt3::countsPerTick);
    static constexpr std::int64_t ticksPerDay = timerTicksPerDay;
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();
    // A wait that ends this much later than asked is a stall of the host (a
    // suspended machine, a window being dragged): the PC stands still through
    // it instead of rushing to catch up. Shorter lateness is made good by
    // the next waits, so the PC keeps the host's pace.
    static constexpr double stallSeconds = 0.25;

    // `startSecondsOfDay`: the local time of day at count 0; `hostStart`:
    // the host's time then.
    PcClock(double startSecondsOfDay, double hostStart);

    std::int64_t counts() const { return counts_; }
    // The time of day at count 0, in counts since midnight.
    std::int64_t startCounts() const { return startCounts_; }
    // Seconds since count 0.
    double seconds() const { return double(counts_) / double(timerHz); }
    // The tick clock: ticks since midnight, 0 to ticksPerDay - 1.
    std::int64_t ticksOfDay() const { return ticksSinceStartOfDay(counts_) % ticksPerDay; }
    // The first count of the tick after the current one.
    std::int64_t nextTick() const { return firstCountOfTick(ticksSinceStartOfDay(counts_) + 1); }

    // The count that a time `seconds` after count 0 falls in, rounded up:
    // the first count at or after it; `never` for a time past 2^62 counts
    // or no number (a wait of 1E+30 counts is a wait for ever).
    static std::int64_t countsAt(double seconds);

    // Host time of a count; +infinity for `never`.
    double hostTime(std::int64_t counts) const;
    // Host time of a moment given in seconds since count 0.
    double hostTimeOfSeconds(double seconds) const { return hostOffset_ + seconds; }
    // The count a host time falls in, never earlier than `from` nor later
    // than `to`.
    std::int64_t countAtHostTime(double hostTime, std::int64_t from, std::int64_t to) const;

    // A wait that asked to end at `deadline` ended at host time `hostNow`,
    // on time or late: the PC stands at the deadline.
    void reachDeadline(std::int64_t deadline, double hostNow);
    // A key ended a wait at count `at` (>= counts()).
    void moveTo(std::int64_t at);

private:
    // Ticks since midnight of the start day (not wrapped at midnight).
    std::int64_t ticksSinceStartOfDay(std::int64_t counts) const {
        return (startCounts_ + counts) / countsPerTick;
    }
    std::int64_t firstCountOfTick(std::int64_t tick) const {
        return tick * countsPerTick - startCounts_;
    }

    std::int64_t startCounts_;
    std::int64_t counts_ = 0;
    double hostOffset_;  // host time of count 0, later by every stall
};

}  // namespace vt3
