// The emulated PC's state behind Pc: the screen and its text, the keyboard
// buffer, the tick clock, the random numbers, the speaker and the drive. Only
// the PC's own files include this.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <stdexcept>

#include "pc/drive.h"
#include "pc/error.h"
#include "pc/font.h"
#include "pc/numbers.h"
#include "pc/pc.h"
#include "pc/pc_clock.h"
#include "pc/screen_text.h"
#include "pc/speaker.h"

namespace vt3 {

// A coordinate or count as the PC takes it: the nearest whole number, which
// must fit a 16-bit integer.
inline int wholeCoordinate(float value) {
    double w = wholeNumber(value);
    if (!(w >= -32768 && w <= 32767)) throw RuntimeError("Overflow");
    return int(w);
}

struct Pc::Impl {
    Impl(Pc& pc, Host& host) : pc(pc), host(host), clock(host.startSecondsOfDay(), host.now()) {
        resetScreen(true);
    }

    Pc& pc;
    Host& host;

    // --- screen ---
    bool textMode = true;  // the program starts on the text screen
    std::array<std::uint8_t, Pc::width * Pc::height> graphics{};
    std::array<TextCell, Pc::textColumnsText * Pc::textRows> text{};
    int row = 1, column = 1;
    bool pendingWrap = false;  // the last column was written; the next character wraps
    int windowTop = 1, windowBottom = 24;
    std::uint8_t colour = 7;
    long long scrolls = 0;
    bool cursorShown = false;
    double cursorSince = 0;  // host time the cursor was shown
    bool changed = true;     // since the last present

    // --- keyboard ---
    std::deque<std::string> keys;
    unsigned long long keysArrived = 0;  // every key pressed, dropped ones too

    // --- clock ---
    PcClock clock;
    unsigned long long serial = 0;  // one per operation
    unsigned long long step = 0;    // polls and waits within the operation
    unsigned long long lastClockSerial = ~0ULL;
    long long lastClockTick = 0;                     // ticks since the start day's midnight
    unsigned long long emptyPollSerial = ~0ULL - 1;  // the last poll that found no key
    // The wait under way, if any, and the keys that came during it.
    struct Waiting {
        bool active = false;
        std::int64_t start = 0;
        std::int64_t deadline = 0;
        bool keyCame = false;
        std::int64_t lastKey = 0;  // the count at which the last key came
    } waiting;

    std::uint32_t randomState = 0x50000;

    std::function<void(Picture&)> overlay;  // drawn over the picture hosts show

    int columns() const { return textMode ? Pc::textColumnsText : Pc::textColumnsGraphics; }

    unsigned long long enter() {
        step = 0;
        return ++serial;
    }

    // A keyboard poll: the host hands over what it has.
    void pollHost() {
        ++step;
        host.poll(pc);
    }

    void presentIfChanged() {
        if (changed) {
            changed = false;
            host.present();
        }
    }

    // ---------------------------------------------------------------- time
    // Lets the host's time pass until the PC's count `deadline` (PcClock::never:
    // until a key), or with Wait::Key until a key comes. The PC's clock then
    // stands exactly at the deadline, or at the moment the last key came.
    void sleepUntilCount(std::int64_t deadline, Wait kind) {
        presentIfChanged();
        ++step;  // however often the host is called until the wait ends
        waiting = Waiting{true, clock.counts(), deadline, false, clock.counts()};
        const double hostDeadline = clock.hostTime(deadline);
        for (;;) {
            host.waitUntil(hostDeadline, kind, pc);
            if (kind == Wait::Key && waiting.keyCame) {
                clock.moveTo(waiting.lastKey);
                break;
            }
            // A host that gave up waiting for what never comes: the clock
            // stays where it was.
            if (deadline == PcClock::never) break;
            const double now = host.now();
            if (now >= hostDeadline) {
                clock.reachDeadline(deadline, now);
                break;
            }
            // Woken early for nothing: the PC's time has not come yet.
        }
        waiting.active = false;
    }
    // The same for a moment in seconds of the PC's time.
    void sleepUntil(double seconds, Wait kind) {
        sleepUntilCount(PcClock::countsAt(seconds), kind);
    }

    // ---------------------------------------------------------------- keys
    std::string takeKey() {
        std::string k = std::move(keys.front());
        keys.pop_front();
        return k;
    }
    // One keyboard poll: a waiting key, or a sleep until a key or the next
    // clock tick, whichever comes first. A program that does nothing but poll
    // (no other operation since a poll found no key) sleeps until a key.
    std::string pollOnce() {
        pollHost();
        if (!keys.empty()) return takeKey();
        const bool onlyPolling = emptyPollSerial == serial || emptyPollSerial + 1 == serial;
        sleepUntilCount(onlyPolling ? PcClock::never : clock.nextTick(), Wait::Key);
        if (!keys.empty()) return takeKey();
        emptyPollSerial = serial;
        return {};
    }

    // ---------------------------------------------------------------- screen
    void resetScreen(bool toText) {
        textMode = toText;
        graphics.fill(0);
        text.fill(TextCell{' ', colour});
        windowTop = 1;
        windowBottom = 24;
        row = column = 1;
        pendingWrap = false;
        changed = true;
    }

    void paintCell(int r, int c, std::uint8_t ch) {
        changed = true;
        if (textMode) {
            text[std::size_t(r - 1) * Pc::textColumnsText + (c - 1)] = TextCell{ch, colour};
            return;
        }
        const std::uint8_t* glyph = &font8x8[ch * 8];
        for (int y = 0; y < 8; ++y) {
            std::uint8_t* line = &graphics[std::size_t((r - 1) * 8 + y) * Pc::width + (c - 1) * 8];
            for (int x = 0; x < 8; ++x) line[x] = (glyph[y] & (0x80 >> x)) ? colour : 0;
        }
    }

    void blankRow(int r) {
        changed = true;
        if (textMode) {
            std::fill_n(&text[std::size_t(r - 1) * Pc::textColumnsText], Pc::textColumnsText,
                        TextCell{' ', colour});
        } else {
            std::fill_n(&graphics[std::size_t(r - 1) * 8 * Pc::width], 8 * Pc::width, 0);
        }
    }

    // Moves the window's rows up one text row; the rest of the screen stays.
    void scrollWindow() {
        changed = true;
        ++scrolls;
        if (textMode) {
            auto first = text.begin() + (windowTop - 1) * Pc::textColumnsText;
            auto last = text.begin() + windowBottom * Pc::textColumnsText;
            std::copy(first + Pc::textColumnsText, last, first);
        } else {
            auto first = graphics.begin() + (windowTop - 1) * 8 * Pc::width;
            auto last = graphics.begin() + windowBottom * 8 * Pc::width;
            std::copy(first + 8 * Pc::width, last, first);
        }
        blankRow(windowBottom);
    }

    // To column 1 of the next row. On the window's last row the window
    // scrolls. The cursor can stand outside the window only on row 25 (the
    // game may move there; printing happens there without scrolling it):
    // moving on from row 25 scrolls the window and carries on at its last
    // row, as the text cannot go below the screen.
    void newLine() {
        column = 1;
        pendingWrap = false;
        if (row == windowBottom || row > windowBottom) {
            scrollWindow();
            row = windowBottom;
        } else {
            ++row;  // above the window (not reachable today): walk down into it
        }
    }

    void putChar(std::uint8_t ch) {
        if (pendingWrap) newLine();
        paintCell(row, column, ch);
        if (column == columns())
            pendingWrap = true;
        else
            ++column;
    }

    void putText(const std::string& s) {
        for (char ch : s) putChar(std::uint8_t(ch));
    }

    // A line end after a full row only takes the pending wrap: one row.
    void lineEnd() { newLine(); }

    void clearWindowOrScreen() {
        changed = true;
        if (textMode) {
            for (int r = windowTop; r <= windowBottom; ++r) blankRow(r);
        } else {
            graphics.fill(0);
        }
        row = windowTop;
        column = 1;
        pendingWrap = false;
    }

    void plot(int x, int y, std::uint8_t c) {
        if (x < 0 || y < 0 || x >= Pc::width || y >= Pc::height) return;
        graphics[std::size_t(y) * Pc::width + x] = c;
        changed = true;
    }

    void setCursorShown(bool shown) {
        if (cursorShown == shown) return;
        changed = true;
        cursorShown = shown;
        cursorSince = host.now();
    }

    // Whether the blinking cursor is lit at host time `now`.
    bool cursorLit(double now) const {
        return cursorShown &&
               std::fmod(now - cursorSince, 2 * Pc::cursorBlinkSeconds) < Pc::cursorBlinkSeconds;
    }

    std::string inputLine(const std::string& prompt) {
        for (;;) {
            putText(prompt);
            struct Echo {
                int row, column;
                long long scrolls;
            };
            std::vector<Echo> echoes;
            std::string line;
            setCursorShown(true);
            for (;;) {
                std::string key = pollOnce();
                if (key.size() != 1) continue;  // nothing yet, or an extended key
                auto code = std::uint8_t(key[0]);
                if (code == 13) break;
                if (code == 8) {
                    if (line.empty()) continue;
                    line.pop_back();
                    Echo e = echoes.back();
                    echoes.pop_back();
                    // Rows in the window have moved up by the scrolls since.
                    int r = e.row;
                    if (r >= windowTop && r <= windowBottom) r -= int(scrolls - e.scrolls);
                    if (r < windowTop && e.row >= windowTop) continue;  // scrolled away
                    paintCell(r, e.column, ' ');
                    row = r;
                    column = e.column;
                    pendingWrap = false;
                    continue;
                }
                if (code < 32 || line.size() >= 255) continue;
                if (pendingWrap) newLine();
                echoes.push_back({row, column, scrolls});
                line += char(code);
                putChar(code);
            }
            setCursorShown(false);
            lineEnd();
            std::size_t a = line.find_first_not_of(' ');
            std::string trimmed = a == std::string::npos
                                      ? std::string()
                                      : line.substr(a, line.find_last_not_of(' ') - a + 1);
            if (trimmed.find(',') == std::string::npos) return trimmed;
            putText("Redo from start");
            lineEnd();
        }
    }
};

}  // namespace vt3
