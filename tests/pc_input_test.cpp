// The emulated PC's keyboard, clock and waits, in the test host's virtual
// time: the type-ahead buffer, sleeping instead of spinning, typed lines and
// the repeatable random numbers.
#include <cmath>
#include <limits>
#include <utility>

#include "pc_fixture.h"

namespace vt3::test {
namespace {

using Input = PcTest;

const std::string up = std::string(1, '\0') + "H";

// The tick count at `sod` seconds after midnight, worked out by hand.
long long ticksAt(double sod) { return (long long)std::floor(sod * 1193182.0 / 65536.0); }
// The first host time in tick `tick`, given the host's start of day (whole
// timer counts, so worked out exactly).
double tickStart(long long tick, double sod) {
    return double(tick * 65536 - std::llround(sod * 1193182.0)) / 1193182.0;
}
// Half a count of the PC's timer: the PC's time is whole counts.
constexpr double halfCount = 0.5 / 1193182.0;

TEST_F(Input, TheClockCountsTicksSinceMidnightAndWrapsAtMidnight) {
    struct Case {
        double secondsOfDay;
        long ticks;
    };
    const Case cases[] = {
        {0, 0},
        {1, 18},
        {12 * 3600, 786521},
        {1573039.5 * 65536 / 1193182, 1573039},  // the last tick of the day
        {1573040.5 * 65536 / 1193182, 0},        // midnight
        {1573043.5 * 65536 / 1193182, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsOfDay);
        host.secondsOfDay = c.secondsOfDay;
        makePc(host);
        EXPECT_EQ(pc->ticksNow(), c.ticks);
        EXPECT_FLOAT_EQ(clockSeconds(), float(c.ticks * 65536.0 / 1193182.0));
    }
}

TEST_F(Input, SecondsBetweenTwoReadingsCountAcrossMidnight) {
    const float day = float(1573040 * 65536.0 / 1193182.0);  // the last reading is just below
    EXPECT_FLOAT_EQ(secondsBetween(100, 101.5f), 1.5f);
    EXPECT_FLOAT_EQ(secondsBetween(100, 100), 0);
    EXPECT_NEAR(secondsBetween(day - 0.5f, 0.25f), 0.75f, 1e-2);
}

// A pause too long for any count (a speed.dat of 1E+30 or 1e450) is a wait
// for ever; a host that ends it anyway leaves the PC's clock where it was.
TEST_F(Input, APauseBeyondAnyCountWaitsForEver) {
    for (const float counts :
         {1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(counts);
        makePc(host);
        const float before = clockSeconds();
        host.waits.clear();
        host.pressAt(host.time + 1, "a");
        countUp(counts);
        ASSERT_EQ(host.waits.size(), 1u);
        EXPECT_TRUE(std::isinf(host.waits[0].first));
        EXPECT_EQ(host.waits[0].second, Wait::Time);
        EXPECT_FLOAT_EQ(clockSeconds(), before);
        EXPECT_EQ(pollKey(), "a");
        host.time = 0;
    }
}

TEST_F(Input, ASpinOnTheClockSleepsTickByTick) {
    // The game's tenth-of-a-second pause: it ends on the second tick after
    // the start, in exactly that much time, with no busy reads.
    countUp(100);  // 0.01 s
    host.waits.clear();
    const long long start = ticksAt(host.secondsOfDay + host.time);
    int reads = 1;
    float began = clockSeconds();
    while (clockSeconds() - began <= 0.1f) ++reads;
    EXPECT_EQ(reads, 2);  // the start and one read in the next tick; the third ends it
    EXPECT_DOUBLE_EQ(host.time, tickStart(start + 2, host.secondsOfDay));
    EXPECT_EQ(pc->ticksNow(), start + 2);
    for (auto& [deadline, kind] : host.waits) EXPECT_EQ(kind, Wait::Time);
    EXPECT_EQ(host.waits.size(), 2u);

    // A shorter pause ends on the next tick.
    setTextColour(7);  // so that the start is not itself a spin
    began = clockSeconds();
    while (clockSeconds() - began <= 0.0001f) {
    }
    EXPECT_EQ(pc->ticksNow(), start + 3);
    EXPECT_DOUBLE_EQ(host.time, tickStart(start + 3, host.secondsOfDay));
}

TEST_F(Input, AClockReadAfterAnyOtherOperationDoesNotSleep) {
    countUp(100);
    host.waits.clear();
    const double at = host.time;
    clockSeconds();
    setTextColour(7);
    clockSeconds();
    numberText(1);
    clockSeconds();
    EXPECT_EQ(host.time, at);
    EXPECT_TRUE(host.waits.empty());
}

TEST_F(Input, ThePcWaitsForEveryStartClocksFirstTickExactly) {
    // Every second of the day as the start clock: the first tick comes on
    // the timer count that begins it, found in one wait.
    for (int second = 0; second < 86400; ++second) {
        TestHost h;
        h.secondsOfDay = second;
        makePc(h);
        const float first = clockSeconds();
        const float next = clockSeconds();
        ASSERT_EQ(h.waits.size(), 1u) << second;
        const long long tick = ticksAt(second) + 1;
        ASSERT_EQ(h.time, tickStart(tick, second)) << second;
        ASSERT_EQ(next, float(double(tick % 1573040) * 65536.0 / 1193182.0)) << second;
        ASSERT_NE(first, next) << second;
    }
    pc.reset();
}

TEST_F(Input, PollKeySleepsUntilTheNextTickOrAKey) {
    countUp(100);
    host.waits.clear();
    const double nextTick =
        tickStart(ticksAt(host.secondsOfDay + host.time) + 1, host.secondsOfDay);
    ASSERT_GT(nextTick, 0.011);
    EXPECT_EQ(pollKey(), "");
    ASSERT_EQ(host.waits.size(), 1u);
    EXPECT_EQ(host.waits[0].second, Wait::Key);
    EXPECT_DOUBLE_EQ(host.waits[0].first, nextTick);
    EXPECT_DOUBLE_EQ(host.time, nextTick);

    // A program that does nothing but poll sleeps until a key comes, and
    // the PC's clock stands at the moment the key came.
    const double typed = host.time + 12.5;
    host.pressAt(typed, "x");
    EXPECT_EQ(pollKey(), "x");
    ASSERT_EQ(host.waits.size(), 2u);
    EXPECT_TRUE(std::isinf(host.waits[1].first));
    EXPECT_NEAR(host.time, typed, halfCount);
    EXPECT_EQ(pc->ticksNow(), ticksAt(host.secondsOfDay + typed));

    // A key that is already due comes without any wait.
    host.pressAt(host.time, up);
    EXPECT_EQ(pollKey(), up);
    EXPECT_EQ(host.waits.size(), 2u);

    // Any other operation between two polls brings back the sleep of one
    // tick at most: the game's timed waits poll the keys and the clock in turn.
    EXPECT_EQ(pollKey(), "");
    clockSeconds();
    EXPECT_EQ(pollKey(), "");
    ASSERT_EQ(host.waits.size(), 4u);
    EXPECT_FALSE(std::isinf(host.waits[2].first));
    EXPECT_FALSE(std::isinf(host.waits[3].first));
}

TEST_F(Input, ThePictureIsPresentedBeforeAWaitOnlyWhenItChanged) {
    pollKey();
    const int first = host.presents;
    EXPECT_EQ(first, 1);  // the cleared start-up screen
    clockSeconds();
    pollKey();
    countUp(10);
    EXPECT_EQ(host.presents, first);
    printText("A", NoLineEnd);
    EXPECT_EQ(host.presents, first);  // nothing is shown while the program runs
    pollKey();
    EXPECT_EQ(host.presents, first + 1);
}

TEST_F(Input, TheTypeAheadBufferHoldsFifteenKeys) {
    for (int i = 0; i < 16; ++i) host.pressAt(0, std::string(1, char('a' + i)));
    host.poll(*pc);
    EXPECT_EQ(pc->keysWaiting(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(pollKey(), std::string(1, char('a' + i)));
    EXPECT_EQ(pollKey(), "");  // the sixteenth was dropped
}

TEST_F(Input, WaitSecondsOrKeyEndsOnlyOnAKeyPressedDuringTheWait) {
    host.pressAt(0, "b");
    host.poll(*pc);
    ASSERT_EQ(pc->keysWaiting(), 1u);
    const double start = host.time;
    waitSecondsOrKey(1.5f);
    EXPECT_DOUBLE_EQ(host.time, start + 1.5);  // the waiting key does not cut it short

    host.pressAt(host.time + 0.25, "c");
    const double second = host.time;
    waitSecondsOrKey(1.5f);
    EXPECT_DOUBLE_EQ(host.time, second + 0.25);
    EXPECT_EQ(pollKey(), "b");
    EXPECT_EQ(pollKey(), "c");  // left for the game
}

TEST_F(Input, CountUpSleepsOneCountPerWholeNumber) {
    struct Case {
        float limit;
        double seconds;
    };
    const Case cases[] = {
        {0, 0}, {0.9f, 0}, {-5, 0}, {1, Pc::countSeconds}, {300.7f, 300 * Pc::countSeconds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const double start = host.time;
        countUp(c.limit);
        // Rounded up to a whole count of the timer: a delay never ends early.
        EXPECT_GE(host.time - start, c.seconds);
        EXPECT_LT(host.time - start, c.seconds + 2 * halfCount);
    }
}

// A host that wakes later than asked (by `late`, or by `stall` once), or
// once too early for no reason.
class UnpunctualHost : public TestHost {
public:
    double late = 0;
    double stall = 0;
    bool wakeEarlyOnce = false;
    void waitUntil(double deadline, Wait kind, KeySink& sink) override {
        if (wakeEarlyOnce) {
            wakeEarlyOnce = false;
            waits.emplace_back(deadline, kind);
            time = (time + deadline) / 2;
            return;
        }
        TestHost::waitUntil(deadline, kind, sink);
        if (time >= deadline) time += late + std::exchange(stall, 0.0);
    }
};

TEST_F(Input, LateWakeUpsDoNotAddUpAndAStallPausesThePc) {
    UnpunctualHost h;
    h.late = 0.010;
    makePc(h);
    for (int i = 0; i < 100; ++i) countUp(1000);  // 0.1 s each
    // The PC's clock moved by what was asked, and the host's time is only
    // the last wake-up's lateness behind it: the waits caught up.
    const double asked = 100 * std::ceil(1000 * 0.0001 * 1193182.0) / 1193182.0;
    EXPECT_NEAR(h.time, asked + 0.010, 1e-9);
    EXPECT_EQ(pc->ticksNow(), ticksAt(h.secondsOfDay + asked));

    // A stall of the host (5 s in one wait): the PC stands still through it,
    // so the next waits end 5 s later on the host than they would have.
    h.late = 0;
    h.stall = 5;
    countUp(1000);
    const double stalled = h.time;
    countUp(1000);
    EXPECT_NEAR(h.time - stalled, 0.1, 1e-6);
    EXPECT_EQ(pc->ticksNow(), ticksAt(h.secondsOfDay + asked + 0.2 + 1e-6));
    pc.reset();
}

TEST_F(Input, AWakeUpForNothingIsNotSeenByTheGame) {
    UnpunctualHost h;
    makePc(h);
    clockSeconds();
    h.wakeEarlyOnce = true;
    const float before = clockSeconds();  // sleeps until the next tick
    EXPECT_EQ(h.waits.size(), 2u);        // woken halfway, then once more
    EXPECT_EQ(before, float(double(ticksAt(h.secondsOfDay) + 1) * 65536.0 / 1193182.0));
    pc.reset();
}

TEST_F(Input, AKeyDuringATimedWaitWaitsInTheBuffer) {
    host.pressAt(0.05, "k");
    countUp(1000);
    EXPECT_EQ(pc->keysWaiting(), 1u);
    EXPECT_NEAR(host.time, 0.1, 1.0 / 1193182.0);  // the delay was not cut short
    EXPECT_EQ(pollKey(), "k");
}

class RecordingHost : public TestHost {
public:
    PcView* view = nullptr;
    std::vector<bool> cursorShown;  // the picture blinks
    void attach(PcView& p) override { view = &p; }
    void waitUntil(double deadline, Wait kind, KeySink& sink) override {
        cursorShown.push_back(std::isfinite(view->nextPictureChange(time)));
        TestHost::waitUntil(deadline, kind, sink);
    }
};

// Keys typed one every 0.2 s; returns when the last comes.
double typeKeys(TestHost& h, const std::vector<std::string>& keys) {
    double t = h.time;
    for (const auto& k : keys) h.pressAt(t += 0.2, k);
    return t;
}

TEST_F(Input, InputLineEchoesErasesWithBackspaceAndTrimsBlanks) {
    RecordingHost typing;
    makePc(typing);
    setGraphicsMode();
    const double last = typeKeys(typing, {" ", " ", "a", "b", up, "x", "\b", "c", " ", "\r"});
    EXPECT_EQ(inputLine("Name: "), "abc");
    EXPECT_EQ(rowText(1), "Name:   abc");
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    EXPECT_FALSE(pc->display().cursorShown);
    ASSERT_FALSE(typing.cursorShown.empty());
    EXPECT_TRUE(typing.cursorShown.back());  // shown while the line was typed
    EXPECT_EQ(typing.time, last);            // it waited for every key, never spinning
    pc.reset();                              // before `typing` goes
}

// Looks at the picture while a line is being typed: at the first wait, at
// times during the blink.
class CursorHost : public TestHost {
public:
    struct Look {
        Picture picture;
        double nextChange;
    };
    PcView* view = nullptr;
    double shownAt = -1;
    std::vector<Look> looks;
    void attach(PcView& p) override { view = &p; }
    void waitUntil(double deadline, Wait kind, KeySink& sink) override {
        if (shownAt < 0) {
            shownAt = time;
            for (double after : {0.0, 0.1, 0.3, 0.6})
                looks.push_back(
                    {view->picture(time + after), view->nextPictureChange(time + after)});
        }
        TestHost::waitUntil(deadline, kind, sink);
    }
};

TEST_F(Input, TheTypingCursorIsABlinkingUnderlineInThePicture) {
    struct Case {
        bool textMode;
        int cellHeight, firstLine, lastLine;
    };
    for (const Case c : {Case{false, 8, 7, 7}, Case{true, 16, 13, 14}}) {
        SCOPED_TRACE(c.textMode);
        CursorHost typing;
        makePc(typing);
        c.textMode ? setTextMode() : setGraphicsMode();
        moveCursor(3, 1);
        typing.pressAt(5, "\r");
        inputLine("ab");  // the cursor stands at row 3, column 3
        ASSERT_EQ(typing.looks.size(), 4u);
        const double t0 = typing.shownAt;
        const Picture& dark = typing.looks[2].picture;
        for (const std::size_t lit : {0u, 1u, 3u}) {
            // Lit (at 0, 0.1 and 0.6 s): exactly the underline differs.
            SCOPED_TRACE(lit);
            const Picture& p = typing.looks[lit].picture;
            ASSERT_EQ(p.width, dark.width);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    const bool underline = x >= 16 && x < 24 &&
                                           y >= 2 * c.cellHeight + c.firstLine &&
                                           y <= 2 * c.cellHeight + c.lastLine;
                    ASSERT_EQ(p.at(x, y), underline ? 7 : dark.at(x, y)) << x << "," << y;
                }
        }
        EXPECT_DOUBLE_EQ(typing.looks[0].nextChange, t0 + Pc::cursorBlinkSeconds);
        EXPECT_DOUBLE_EQ(typing.looks[2].nextChange, t0 + 2 * Pc::cursorBlinkSeconds);
        // After the line: no cursor, and nothing changes by itself.
        EXPECT_EQ(pc->nextPictureChange(typing.time), std::numeric_limits<double>::infinity());
        EXPECT_EQ(pc->picture(typing.time), dark);
        EXPECT_EQ(pc->picture(typing.time + Pc::cursorBlinkSeconds), dark);
        pc.reset();  // before `typing` goes
    }
}

TEST_F(Input, BackspaceFollowsTheEchoAcrossAWrapAndAScroll) {
    setGraphicsMode();
    moveCursor(24, 1);
    typeKeys(host, {"a", "b", "c", "\b", "\b", "X", "\r"});
    EXPECT_EQ(inputLine(std::string(38, '.')), "aX");
    // "c" wrapped and scrolled the prompt up to row 23; the Enter after the
    // full row went one row down.
    EXPECT_EQ(rowText(23), std::string(38, '.') + "aX");
    EXPECT_EQ(rowText(24), "");
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(Input, ACommaBringsRedoFromStartAndThePromptAgain) {
    setTextMode();
    typeKeys(host, {"1", ",", "2", "\r", " ", "o", "k", "\r"});
    EXPECT_EQ(inputLine("? "), "ok");
    EXPECT_EQ(rowText(1), "? 1,2");
    EXPECT_EQ(rowText(2), "Redo from start");
    EXPECT_EQ(rowText(3), "?  ok");
    EXPECT_EQ(cursor(), std::make_pair(4, 1));
}

TEST_F(Input, InputLineTakesAtMost255Characters) {
    setTextMode();
    std::vector<std::string> keys(300, "z");
    keys.push_back("\r");
    typeKeys(host, keys);
    EXPECT_EQ(inputLine(""), std::string(255, 'z'));
}

TEST_F(Input, SeedRandomRepeatsItsSequence) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 8; ++i) v.push_back(randomUnit());
        return v;
    };
    seedRandom(43200.0f);
    auto first = draw();
    seedRandom(43200.0f);
    EXPECT_EQ(draw(), first);
    seedRandom(43200.055f);  // the clock one tick later
    EXPECT_NE(draw(), first);
    for (float f : first) {
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    EXPECT_NE(first[0], first[1]);
}

}  // namespace
}  // namespace vt3::test
