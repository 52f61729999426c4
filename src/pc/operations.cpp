// The operations the game calls on the emulated PC: screen and text, keys,
// the clock, random numbers; sound and files delegate to the speaker and the
// drive.
#include <cmath>
#include <string>

#include "pc/pc.h"
#include "pc/pc_impl.h"

namespace vt3 {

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
    int t = wholeCoordinate(top), b = wholeCoordinate(bottom);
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
    int r = wholeCoordinate(row);
    if ((r < s.windowTop || r > s.windowBottom) && r != Pc::textRows) illegalFunctionCall();
    s.row = r;
    s.pendingWrap = false;
}

void moveCursor(float row, float column) {
    Pc::Impl& s = enter();
    int r = wholeCoordinate(row), c = wholeCoordinate(column);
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
    s.plot(wholeCoordinate(x), wholeCoordinate(y), lowByte(colour));
}

void drawLine(float x1, float y1, float x2, float y2, float colour) {
    Pc::Impl& s = enter();
    int x = wholeCoordinate(x1), y = wholeCoordinate(y1);
    const int xe = wholeCoordinate(x2), ye = wholeCoordinate(y2);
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
    int ax = wholeCoordinate(x1), ay = wholeCoordinate(y1), bx = wholeCoordinate(x2),
        by = wholeCoordinate(y2);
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
    int left = wholeCoordinate(x), top = wholeCoordinate(y);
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
    throw ProgramExit::quit();
}

}  // namespace vt3
