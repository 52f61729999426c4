// Placing the speaker's sounds in an output's samples: a steady latency, a
// sound that joins the one before, and an output whose clock runs ahead of
// the host's or behind it.
#include "host/sample_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vt3 {
namespace {

constexpr int rate = 48000;
constexpr int latency = 960;   // two 10 ms buffers
constexpr double opened = 10;  // host time the stream starts

Sound tone(double start, double seconds, double hz = 440) {
    Sound s;
    s.start = start;
    s.end = start + seconds;
    s.hz = hz;
    return s;
}

struct SchedulerTest : ::testing::Test {
    SampleScheduler scheduler;
    void SetUp() override { scheduler.start(opened, rate, latency); }
    // The span of a sound due at `start`, the output at `position`.
    SquareWave::Span place(double start, double seconds, std::int64_t position,
                           bool silent = true) {
        auto span = scheduler.place(tone(start, seconds), position, silent, start);
        EXPECT_TRUE(span);
        return span.value_or(SquareWave::Span{});
    }
};

TEST_F(SchedulerTest, ASoundDueNowStartsOneLatencyAheadOfTheOutput) {
    // The output has made exactly the samples of the 0.5 s since it started.
    const auto span = place(opened + 0.5, 0.1, rate / 2);
    EXPECT_EQ(span.begin, rate / 2 + latency);
    EXPECT_EQ(span.end, span.begin + rate / 10);
    EXPECT_EQ(span.hz, 440);
    // A sound queued for later keeps its distance in time.
    const auto later = place(opened + 2, 0.25, rate / 2 + 100, false);
    EXPECT_EQ(later.begin, 2 * rate + latency);
    EXPECT_EQ(later.end, later.begin + rate / 4);
    EXPECT_DOUBLE_EQ(scheduler.heardBy(), opened + 2.25 + double(latency) / rate);
}

TEST_F(SchedulerTest, ASoundThatFollowsTheOneBeforeJoinsItSampleForSample) {
    const auto first = place(opened + 1, 0.1, rate);
    // The program woke up 1 ms late for the next tone: it still joins.
    const auto joined = place(opened + 1.101, 0.05, rate + 100, false);
    EXPECT_EQ(joined.begin, first.end);
    EXPECT_EQ(joined.end, first.end + rate / 20);
    // After a real pause (a rest in a tune) the next sound keeps its time.
    const auto after = place(opened + 1.16, 0.05, rate + 200, false);
    EXPECT_EQ(after.begin, std::llround(1.16 * rate) + latency);
    // A sound that follows one the output has already played past does
    // not join it: that would start it in the past.
    const auto late = place(opened + 1.21, 0.05, after.end + 10);
    EXPECT_GE(late.begin, after.end + 10);
}

TEST_F(SchedulerTest, AnOutputAheadOfTheHostMovesEverythingFromThereOnLater) {
    // The output started late and has made 6000 more samples than the host
    // time says: the sound would start in the past.
    const std::int64_t ahead = 6000;
    const auto first = place(opened + 0.5, 0.1, rate / 2 + latency + ahead);
    EXPECT_EQ(first.begin, rate / 2 + latency + ahead + latency);
    // The next sounds keep the new distance, so a tune keeps its rhythm.
    const auto second = place(opened + 0.7, 0.1, rate / 2 + 2 * latency + ahead + 4800, false);
    EXPECT_EQ(second.begin - first.begin, std::llround(0.2 * rate));
}

TEST_F(SchedulerTest, AnOutputBehindTheHostIsCaughtUpOnlyAfterASilence) {
    // After 100 s the output's clock has fallen 10000 samples behind.
    const std::int64_t behind = 10000;
    const std::int64_t position = 100 * rate - behind;
    // While the wave still sounds, the sound keeps its place after it.
    const auto sounding = place(opened + 100, 0.1, position, false);
    EXPECT_EQ(sounding.begin, 100 * rate + latency);
    // After a silence a sound due now comes back to the usual latency...
    const auto quiet = place(opened + 101, 0.1, position + rate, true);
    EXPECT_EQ(quiet.begin, position + rate + latency);
    // ...and the sounds after it keep that.
    const auto next = place(opened + 101.5, 0.1, position + rate + 100, false);
    EXPECT_EQ(next.begin - quiet.begin, rate / 2);
    // A sound queued for the future is left where it is.
    SampleScheduler queued;
    queued.start(opened, rate, latency);
    const auto future = queued.place(tone(opened + 105, 0.1), position, true, opened + 100);
    ASSERT_TRUE(future);
    EXPECT_EQ(future->begin, 105 * rate + latency);
}

TEST_F(SchedulerTest, ASoundShorterThanHalfASampleIsNotPlaced) {
    EXPECT_FALSE(scheduler.place(tone(opened + 1, 0.4 / rate), rate, true, opened + 1));
    EXPECT_FALSE(scheduler.place(tone(opened + 1, 0), rate, true, opened + 1));
}

}  // namespace
}  // namespace vt3
