// The emulated PC: screen and text, keyboard buffer, tick clock, random
// numbers, and the free functions the game calls (sound and files delegate).
#include "pc/pc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <stdexcept>

#include "pc/drive.h"
#include "pc/error.h"
#include "pc/font.h"
#include "pc/numbers.h"
#include "pc/pc_clock.h"
#include "pc/screen_text.h"
#include "pc/speaker.h"

namespace vt3 {

namespace {

Pc* currentPc = nullptr;

// A coordinate or count as the PC takes it: the nearest whole number, which
// must fit a 16-bit integer.
int whole(float value) {
    double w = wholeNumber(value);
    if (!(w >= -32768 && w <= 32767)) throw RuntimeError("Overflow");
    return int(w);
}

}  // namespace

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

// ------------------------------------------------------------------ Pc

Pc::Pc(Host& host, std::filesystem::path gameDir, std::filesystem::path userDir)
    : host_(host),
      drive_(std::make_unique<Drive>(std::move(gameDir), std::move(userDir))),
      speaker_(std::make_unique<Speaker>(
          [this] { return impl_->clock.seconds(); },
          [this](double deadline) { impl_->sleepUntil(deadline, Wait::Time); },
          [this](Sound s) {
              if (observer_) observer_->soundStarted(s);
              s.start = impl_->clock.hostTimeOfSeconds(s.start);
              s.end = impl_->clock.hostTimeOfSeconds(s.end);
              host_.sound(s);
          })),
      impl_(std::make_unique<Impl>(*this, host)) {
    // The newest PC is the one the game talks to.
    currentPc = this;
    host_.attach(*this);
}

Pc::~Pc() {
    if (currentPc == this) currentPc = nullptr;
}

Pc& Pc::current() {
    if (!currentPc) throw std::logic_error("no current Pc");
    return *currentPc;
}

void Pc::setCurrent(Pc* pc) { currentPc = pc; }

Display Pc::display() const {
    Display d;
    d.textMode = impl_->textMode;
    d.graphics = impl_->graphics.data();
    d.text = impl_->text.data();
    d.cursorShown = impl_->cursorShown;
    d.cursorRow = impl_->row;
    d.cursorColumn = impl_->column;
    return d;
}

Picture Pc::picture(double now) const {
    const Impl& s = *impl_;
    Picture p;
    if (!s.textMode) {
        p.width = width;
        p.height = height;
        p.pixels.assign(s.graphics.begin(), s.graphics.end());
    } else {
        p.width = textColumnsText * 8;
        p.height = textRows * 16;
        p.pixels.assign(std::size_t(p.width) * p.height, 0);
        for (int r = 0; r < textRows; ++r) {
            for (int c = 0; c < textColumnsText; ++c) {
                const TextCell& cell = s.text[std::size_t(r) * textColumnsText + c];
                // The text screen has 16 foreground colours; the blink bit is not shown.
                const std::uint8_t ink = cell.colour & 0x0F;
                const std::uint8_t* glyph = &font8x16[cell.character * 16];
                for (int y = 0; y < 16; ++y) {
                    std::uint8_t* line = &p.pixels[std::size_t(r * 16 + y) * p.width + c * 8];
                    for (int x = 0; x < 8; ++x) line[x] = (glyph[y] & (0x80 >> x)) ? ink : 0;
                }
            }
        }
    }
    if (s.cursorLit(now)) {
        // An underline in colour 7 on the cell's lowest lines, as the VGA card draws it.
        const int cellHeight = s.textMode ? 16 : 8;
        const int firstLine = s.textMode ? 13 : 7;
        const int lastLine = s.textMode ? 14 : 7;
        const int x0 = (s.column - 1) * 8;
        const int y0 = (s.row - 1) * cellHeight;
        for (int y = y0 + firstLine; y <= y0 + lastLine; ++y)
            for (int x = x0; x < x0 + 8; ++x)
                if (x >= 0 && y >= 0 && x < p.width && y < p.height)
                    p.pixels[std::size_t(y) * p.width + x] = 7;
    }
    return p;
}

double Pc::nextPictureChange(double now) const {
    const Impl& s = *impl_;
    if (!s.cursorShown) return std::numeric_limits<double>::infinity();
    const double halves = std::floor((now - s.cursorSince) / cursorBlinkSeconds) + 1;
    return s.cursorSince + halves * cursorBlinkSeconds;
}

bool Pc::keyBufferFull() const { return impl_->keys.size() >= std::size_t(keyBufferSize); }

std::string Pc::screenText() const { return vt3::screenText(display()); }

void Pc::keyPressed(const std::string& key) {
    Impl& s = *impl_;
    std::int64_t takenAt = s.clock.counts();
    if (s.waiting.active) {
        // Taken during a wait: at the host's moment, but never before the
        // wait began, so that it cannot be mistaken for a key already waiting
        // (a wait that asked for no time at all takes it one count on).
        const std::int64_t from = s.waiting.start + 1;
        takenAt = s.clock.countAtHostTime(host_.now(), from, std::max(from, s.waiting.deadline));
        s.waiting.lastKey = std::max(s.waiting.lastKey, takenAt);
        s.waiting.keyCame = true;
    }
    ++s.keysArrived;
    if (!keyBufferFull()) s.keys.push_back(key);
    if (observer_) observer_->keyTaken(PcMoment{s.serial, s.step, takenAt}, key);
}

PcMoment Pc::moment() const { return PcMoment{impl_->serial, impl_->step, impl_->clock.counts()}; }

std::int64_t Pc::clockStartCounts() const { return impl_->clock.startCounts(); }

std::size_t Pc::keysWaiting() const { return impl_->keys.size(); }

long Pc::ticksNow() { return long(impl_->clock.ticksOfDay()); }

// ------------------------------------------------------------------ operations

namespace {

Pc::Impl& enter() {
    Pc::Impl& s = Pc::current().impl();
    s.enter();
    return s;
}

}  // namespace

void setGraphicsMode() { enter().resetScreen(false); }

void setTextMode() { enter().resetScreen(true); }

void setTextWindow(float top, float bottom) {
    Pc::Impl& s = enter();
    int t = whole(top), b = whole(bottom);
    if (t < 1 || b > Pc::textRows || t > b) illegalFunctionCall();
    s.windowTop = t;
    s.windowBottom = b;
    s.row = t;
    s.column = 1;
    s.pendingWrap = false;
}

void clearScreen() { enter().clearWindowOrScreen(); }

void moveCursor(float row) {
    Pc::Impl& s = enter();
    int r = whole(row);
    if ((r < s.windowTop || r > s.windowBottom) && r != Pc::textRows) illegalFunctionCall();
    s.row = r;
    s.pendingWrap = false;
}

void moveCursor(float row, float column) {
    Pc::Impl& s = enter();
    int r = whole(row), c = whole(column);
    if ((r < s.windowTop || r > s.windowBottom) && r != Pc::textRows) illegalFunctionCall();
    if (c < 1 || c > s.columns()) illegalFunctionCall();
    s.row = r;
    s.column = c;
    s.pendingWrap = false;
}

void setTextColour(float colour) { enter().colour = lowByte(colour); }

void printText(const std::string& text, LineEnding end) {
    Pc::Impl& s = enter();
    s.putText(text);
    if (end == LineEnd) s.lineEnd();
}

void printNumber(float value, LineEnding end) {
    Pc::Impl& s = enter();
    s.putText(numberTextOf(value) + " ");
    if (end == LineEnd) s.lineEnd();
}

std::string inputLine(const std::string& prompt) { return enter().inputLine(prompt); }

void plotPixel(float x, float y, float colour) {
    Pc::Impl& s = enter();
    s.plot(whole(x), whole(y), lowByte(colour));
}

void drawLine(float x1, float y1, float x2, float y2, float colour) {
    Pc::Impl& s = enter();
    int x = whole(x1), y = whole(y1);
    const int xe = whole(x2), ye = whole(y2);
    const std::uint8_t c = lowByte(colour);
    const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
    const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        s.plot(x, y, c);  // points off the screen are clipped one by one
        if (x == xe && y == ye) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void captureSprite(float x1, float y1, float x2, float y2, Sprite& target) {
    Pc::Impl& s = enter();
    int ax = whole(x1), ay = whole(y1), bx = whole(x2), by = whole(y2);
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    if (ax < 0 || ay < 0 || bx >= Pc::width || by >= Pc::height) illegalFunctionCall();
    target.width = bx - ax + 1;
    target.height = by - ay + 1;
    target.pixels.resize(std::size_t(target.width) * target.height);
    for (int y = 0; y < target.height; ++y)
        std::copy_n(&s.graphics[std::size_t(ay + y) * Pc::width + ax], target.width,
                    &target.pixels[std::size_t(y) * target.width]);
}

void drawSprite(float x, float y, const Sprite& sprite) {
    Pc::Impl& s = enter();
    int left = whole(x), top = whole(y);
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() != std::size_t(sprite.width) * std::size_t(sprite.height))
        illegalFunctionCall();
    if (left < 0 || top < 0 || left + sprite.width > Pc::width || top + sprite.height > Pc::height)
        illegalFunctionCall();
    for (int r = 0; r < sprite.height; ++r) {
        std::uint8_t* line = &s.graphics[std::size_t(top + r) * Pc::width + left];
        const std::uint8_t* from = &sprite.pixels[std::size_t(r) * sprite.width];
        for (int c = 0; c < sprite.width; ++c) line[c] ^= from[c];
    }
    s.changed = true;
}

std::string pollKey() { return enter().pollOnce(); }

void waitSecondsOrKey(float seconds) {
    Pc::Impl& s = enter();
    // Keys typed before the call are already in the buffer and do not count.
    s.pollHost();
    const unsigned long long before = s.keysArrived;
    // Fractions of a second are kept.
    const std::int64_t deadline = PcClock::countsAt(s.clock.seconds() + double(seconds));
    while (s.keysArrived == before && s.clock.counts() < deadline)
        s.sleepUntilCount(deadline, Wait::Key);
}

float clockSeconds() {
    Pc::Impl& s = enter();
    // A read right after a read in the same tick is a program spinning on
    // the clock: sleep until the tick changes instead.
    const auto ticks = [&] {
        return (s.clock.startCounts() + s.clock.counts()) / PcClock::countsPerTick;
    };
    if (s.lastClockSerial + 1 == s.serial && ticks() == s.lastClockTick)
        s.sleepUntilCount(s.clock.nextTick(), Wait::Time);
    s.lastClockTick = ticks();
    s.lastClockSerial = s.serial;
    const long long ticksOfDay = s.lastClockTick % PcClock::ticksPerDay;
    return float(double(ticksOfDay) * double(PcClock::countsPerTick) / double(PcClock::timerHz));
}

float secondsBetween(float start, float now) {
    float elapsed = now - start;
    if (elapsed < 0) elapsed += static_cast<float>(Pc::ticksPerDay / Pc::ticksPerSecond);
    return elapsed;
}

void seedRandom(float value) {
    Pc::Impl& s = enter();
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The low 24 bits hold the mantissa, so nearby clock readings differ;
    // the sign and exponent are folded in on top.
    s.randomState = (bits ^ (bits >> 24)) & 0xFFFFFF;
}

float randomUnit() {
    Pc::Impl& s = enter();
    s.randomState = std::uint32_t((std::uint64_t(s.randomState) * 0xFD43FD + 0xC39EC3) & 0xFFFFFF);
    return float(s.randomState) / 16777216.0f;
}

void countUp(float limit) {
    Pc::Impl& s = enter();
    if (!(limit >= 1)) return;
    double counts = std::floor(double(limit));
    s.sleepUntil(s.clock.seconds() + counts * Pc::countSeconds, Wait::Time);
}

std::string numberText(float value) {
    enter();
    return numberTextOf(value);
}

double textNumber(const std::string& text) {
    enter();
    return textNumberOf(text);
}

void playTone(float frequency, float ticks) {
    enter();
    Pc::current().speaker().playTone(frequency, ticks);
}

void playMusic(const std::string& music) {
    enter();
    Pc::current().speaker().playMusic(music);
}

void openForReading(const std::string& path) {
    enter();
    Pc::current().drive().openForReading(path);
}

void openForWriting(const std::string& path) {
    enter();
    Pc::current().drive().openForWriting(path);
}

std::string readLine() {
    enter();
    return Pc::current().drive().readLine();
}

std::string readItem() {
    enter();
    return Pc::current().drive().readItem();
}

float readNumber() {
    enter();
    return float(Pc::current().drive().readNumber());
}

void writeNumber(float value) {
    enter();
    Pc::current().drive().write(numberTextOf(value) + " " + "\r\n");
}

bool atEndOfFile() {
    enter();
    return Pc::current().drive().atEndOfFile();
}

namespace {

// Closes the open file; a file written is saved by the host before the game goes on.
void closeFile() {
    Pc& pc = Pc::current();
    if (pc.drive().closeAll()) pc.host().filesWritten();
}

}  // namespace

void closeAllFiles() {
    enter();
    closeFile();
}

void resetFiles() {
    enter();
    closeFile();  // closing commits each file to disk
}

void runCommand(const std::string& commandLine) {
    enter();
    Pc& pc = Pc::current();
    // The output goes into a file the drive keeps in memory: nothing for
    // the host to save.
    pc.drive().runCommand(commandLine);
}

void exitProgram() {
    enter();
    closeFile();
    throw ProgramExit{0, false, "quit"};
}

}  // namespace vt3
