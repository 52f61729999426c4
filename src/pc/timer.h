// The PC's timer chip. One input clock drives both the tick clock (a tick
// every 65536 counts, 18.2 a second) and the speaker (a cycle every divisor
// counts, so it sounds only the frequencies clock / divisor).
#pragma once

namespace vt3 {

constexpr double timerClockHz = 1193182.0;
constexpr double countsPerTick = 65536.0;
// The tick count goes back to 0 at midnight, after this many ticks.
constexpr long timerTicksPerDay = 1573040;

}  // namespace vt3
