// Music strings and the speaker's schedule: foreground waits, the background
// queue of 38 entries, and the frequencies the PC timer really makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pc/error.h"
#include "pc/music.h"
#include "pc/speaker.h"
#include "test_host.h"

namespace vt3 {
namespace {

constexpr double tick = 65536.0 / 1193182.0;

TEST(Music, NotesOfOctaveTwo) {
    MusicState state;
    const auto notes = parseMusic("o2 c a C", state);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NEAR(notes[0].hz, 261.6256, 1e-4);
    EXPECT_NEAR(notes[1].hz, 440.0, 1e-9);
    EXPECT_NEAR(notes[2].hz, 261.6256, 1e-4);
    EXPECT_NEAR(notes[0].seconds, 0.5, 1e-12);  // length 4 at the start
}

TEST(Music, OctaveAndLengthCarryAcrossStrings) {
    MusicState state;
    parseMusic("L6MB", state);
    EXPECT_TRUE(state.background);
    parseMusic("o1fg", state);
    const auto notes = parseMusic("e", state);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(state.octave, 1);
    EXPECT_EQ(state.length, 6);
    EXPECT_NEAR(notes[0].seconds, 2.0 / 6, 1e-12);
    EXPECT_NEAR(notes[0].hz, 440.0 * std::pow(2.0, -17.0 / 12),
                1e-9);  // e is 5 semitones below a, an octave down
}

TEST(Music, RejectsWhatTheGameNeverPlays) {
    for (const char* bad : {"o7", "o", "l0", "l65", "x", "c#", "mx", "p4", "o-1", "l"}) {
        MusicState state;
        try {
            parseMusic(bad, state);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const RuntimeError& e) {
            EXPECT_STREQ(e.what(), "Illegal function call") << bad;
        }
    }
}

struct SpeakerTest : ::testing::Test {
    struct NoKeys : KeySink {
        void keyPressed(const std::string&) override {}
    } noKeys;
    test::TestHost host;
    Speaker speaker{[this] { return host.now(); },
                    [this](double deadline) { host.waitUntil(deadline, Wait::Time, noKeys); },
                    [this](const Sound& s) { host.sound(s); }};
};

TEST_F(SpeakerTest, ForegroundToneWaitsForTheOneBefore) {
    host.time = 10;
    speaker.playTone(400, 2);
    EXPECT_EQ(host.time, 10);  // returns while the tone sounds
    speaker.playTone(800, 1);
    EXPECT_NEAR(host.time, 10 + 2 * tick, 1e-12);
    ASSERT_EQ(host.sounds.size(), 2u);
    EXPECT_NEAR(host.sounds[0].start, 10, 1e-12);
    EXPECT_NEAR(host.sounds[0].end, 10 + 2 * tick, 1e-12);
    EXPECT_FALSE(host.sounds[0].isNote);
    EXPECT_EQ(host.sounds[0].ticks, 2);
    EXPECT_EQ(host.sounds[0].nominalHz, 400);
    EXPECT_NEAR(host.sounds[0].hz, 1193182.0 / 2983, 1e-9);
    EXPECT_NEAR(host.sounds[1].start, 10 + 2 * tick, 1e-12);
    EXPECT_NEAR(speaker.soundEnd(), 10 + 3 * tick, 1e-12);
}

TEST_F(SpeakerTest, ToneLimits) {
    for (auto [hz, ticks] : {std::pair{36.9f, 1.f}, {32768.f, 1.f}, {440.f, -1.f}}) {
        EXPECT_THROW(speaker.playTone(hz, ticks), RuntimeError) << hz << " " << ticks;
    }
    speaker.playTone(37, 0);  // a zero duration sounds nothing
    EXPECT_TRUE(host.sounds.empty());
    speaker.playTone(32767, 1);
    EXPECT_EQ(host.sounds.size(), 1u);
}

TEST_F(SpeakerTest, ForegroundMusicSoundsSevenEighthsAndReturnsAtItsEnd) {
    speaker.playTone(100, 1);  // the music starts after it
    speaker.playMusic("o2l8ca");
    ASSERT_EQ(host.sounds.size(), 3u);
    const Sound& c = host.sounds[1];
    const Sound& a = host.sounds[2];
    EXPECT_TRUE(c.isNote);
    EXPECT_NEAR(c.start, tick, 1e-12);
    EXPECT_NEAR(c.end - c.start, 0.25 * 7 / 8, 1e-12);
    EXPECT_NEAR(a.start, tick + 0.25, 1e-12);  // after the silent eighth
    EXPECT_NEAR(a.nominalHz, 440, 1e-9);
    EXPECT_NEAR(a.hz, 1193182.0 / 2712, 1e-9);
    EXPECT_NEAR(host.time, tick + 0.5, 1e-12);
    EXPECT_FALSE(speaker.background());
}

TEST_F(SpeakerTest, BackgroundReturnsAtOnceUntilTheQueueIsFull) {
    speaker.playMusic("MB l4");
    EXPECT_TRUE(speaker.background());
    // 19 notes fill the 38 entries; the caller does not wait.
    speaker.playMusic("cdefgabcdefgabcdefg");
    EXPECT_EQ(host.time, 0);
    EXPECT_EQ(host.sounds.size(), 19u);
    // The next note's tone needs room: it waits for the first note's tone to
    // end, and its gap for the first gap.
    speaker.playMusic("c");
    EXPECT_NEAR(host.time, 0.5, 1e-12);
    EXPECT_NEAR(host.sounds.back().start, 19 * 0.5, 1e-12);
    // Tones are queued too: one entry, waiting for the next one to end.
    speaker.playTone(500, 1);
    EXPECT_NEAR(host.time, 0.5 + 0.5 * 7 / 8, 1e-12);
    EXPECT_NEAR(host.sounds.back().start, 20 * 0.5, 1e-12);
    EXPECT_NEAR(speaker.soundEnd(), 20 * 0.5 + tick, 1e-12);
}

TEST_F(SpeakerTest, LongStringWaitsPartWay) {
    speaker.playMusic("MBl8");
    // 25 notes are 50 entries: the caller waits until 12 notes' entries have
    // ended, and returns while the rest still plays.
    speaker.playMusic("ccccccccccccccccccccccccc");
    EXPECT_EQ(host.sounds.size(), 25u);
    EXPECT_NEAR(host.time, 6 * 0.25, 1e-12);
    EXPECT_NEAR(speaker.soundEnd(), 25 * 0.25, 1e-12);
}

// The PC's clock runs in whole timer counts, so a wait for a moment in
// seconds can end a hair before it. The full queue must still move on: a
// ball that runs through portals for ever with the music in the background
// once made the speaker ask for the same moment again and again.
TEST(SpeakerClock, FullQueueMovesOnWhenTheClockStopsShortOfAnEnd) {
    double now = 0;
    int waits = 0;
    Speaker speaker{[&] { return now; },
                    [&](double deadline) {
                        if (++waits > 1000) throw std::runtime_error("the speaker waits for ever");
                        now = std::max(now, deadline - 1e-9);
                    },
                    [](const Sound&) {}};
    speaker.playMusic("MB");
    for (int i = 0; i < 100; ++i) speaker.playTone(100, 1);
    EXPECT_EQ(waits, 100 - 38);
    EXPECT_NEAR(now, (100 - 38) * tick, 1e-6);
}

TEST(TimerHz, TheDivisorThePcTimerUses) {
    const struct {
        double hz;
        double real;
    } cases[] = {
        {440, 1193182.0 / 2712},  {37, 1193182.0 / 32248},
        {1000, 1193182.0 / 1193}, {10, 1193182.0 / 65535},  // the divisor stops at 65535
        {2e6, 1193182.0},                                   // and at 1
    };
    for (const auto& c : cases) EXPECT_NEAR(Speaker::timerHz(c.hz), c.real, 1e-9) << c.hz;
}

}  // namespace
}  // namespace vt3
