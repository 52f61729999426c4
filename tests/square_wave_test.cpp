// The speaker's samples: the right pitch, sample-exact starts and ends,
// silence between tones, and a wave that keeps its phase across notes.
#include "host/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vt3::test {
namespace {

constexpr int rate = 48000;

std::vector<std::int16_t> samples(SquareWave& wave, int count, int chunk = 480) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (int at = 0; at < count; at += chunk) {
        wave.generate(out.data() + at, std::min(chunk, count - at));
    }
    return out;
}

// Half cycles counted as sign changes, over [from, to).
double pitch(const std::vector<std::int16_t>& s, int from, int to) {
    int changes = 0;
    for (int i = from + 1; i < to; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
    }
    return changes / 2.0 / ((to - from) / static_cast<double>(rate));
}

TEST(SquareWave, SoundsItsSpansAtTheirPitchAndNowhereElse) {
    SquareWave wave(rate, 1000);
    wave.add({4800, 4800 + 5280, 399.99});   // a 400 Hz tone of two ticks
    wave.add({10080, 10080 + 2640, 800.0});  // and 800 Hz right after it
    const auto s = samples(wave, 14400);
    for (int i = 0; i < 4800; ++i) ASSERT_EQ(s[i], 0) << i;
    EXPECT_NE(s[4800], 0);
    EXPECT_NEAR(pitch(s, 4800, 10080), 400, 5);
    EXPECT_NEAR(pitch(s, 10080, 12720), 800, 10);
    EXPECT_NE(s[12719], 0);
    for (int i = 12720; i < 14400; ++i) ASSERT_EQ(s[i], 0) << i;
    EXPECT_TRUE(wave.silent());
    EXPECT_EQ(wave.position(), 14400);
}

TEST(SquareWave, KeepsItsPhaseAcrossANoteChange) {
    // Two back-to-back spans of one pitch sound exactly like one long span,
    // however the samples are asked for.
    SquareWave split(rate, 1000);
    split.add({0, 1000, 440});
    split.add({1000, 3000, 440});
    SquareWave whole(rate, 1000);
    whole.add({0, 3000, 440});
    EXPECT_EQ(samples(split, 3000, 333), samples(whole, 3000, 480));
}

TEST(SquareWave, TheLatestStartedSpanWinsWhereTheyOverlap) {
    SquareWave wave(rate, 1000);
    wave.add({0, 4800, 200});
    wave.add({2400, 3600, 2000});
    const auto s = samples(wave, 4800);
    EXPECT_NEAR(pitch(s, 0, 2400), 200, 10);
    EXPECT_NEAR(pitch(s, 2400, 3600), 2000, 30);
    EXPECT_NEAR(pitch(s, 3600, 4800), 200, 25);
}

TEST(SquareWave, TonesBeyondHearingAreSilent) {
    SquareWave wave(rate, 1000);
    wave.add({0, 480, rate / 2.0 + 1});
    for (std::int16_t v : samples(wave, 480)) ASSERT_EQ(v, 0);
}

TEST(SquareWave, NeverClipsAndIsAsLoudAsItsVolumeSays) {
    for (const double volume : {0.0, 0.01, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(volume);
        SquareWave wave(rate, 32767);
        wave.setVolume(volume);
        wave.add({0, 48000, 440.0});
        const auto s = samples(wave, 48000);
        int loudest = 0;
        for (const std::int16_t x : s) loudest = std::max(loudest, std::abs(int(x)));
        EXPECT_LE(loudest, std::lround(32767 * volume));
        EXPECT_GE(loudest, std::lround(32767 * volume * 0.99));
        EXPECT_GT(*std::min_element(s.begin(), s.end()), -32768);  // never pinned at the rail
    }
}

TEST(SquareWave, AVolumeChangeMidToneRampsInsteadOfClicking) {
    constexpr double amplitude = 20000;
    // A 50 Hz tone: half cycles of 480 samples, in which the wave is flat.
    SquareWave wave(rate, amplitude);
    wave.add({0, 48000, 50.0});
    std::vector<std::int16_t> s = samples(wave, 4800 + 100);
    wave.setVolume(0.2);  // in the middle of a half cycle
    const auto quieter = samples(wave, 9600);
    s.insert(s.end(), quieter.begin(), quieter.end());
    wave.setVolume(0);  // muted
    const auto muted = samples(wave, 4800);
    s.insert(s.end(), muted.begin(), muted.end());
    // Within a half cycle a sample moves by at most one ramp step.
    const double ramp = amplitude / (SquareWave::rampSeconds * rate);
    for (std::size_t i = 1; i < s.size(); ++i) {
        const bool edge = (s[i - 1] < 0) != (s[i] < 0) || s[i - 1] == 0 || s[i] == 0;
        if (edge) continue;
        ASSERT_LE(std::abs(s[i] - s[i - 1]), ramp + 1) << "a click at sample " << i;
    }
    // And the levels are reached: 0.2 of the height, then silence.
    EXPECT_NEAR(std::abs(s[4900 + 9000]), 0.2 * amplitude, 1);
    EXPECT_EQ(s.back(), 0);
}

}  // namespace
}  // namespace vt3::test
