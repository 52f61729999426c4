// The emulated PC the game runs on: a 320 x 200 x 256 colour graphics screen
// with a 40 x 25 text grid, an 80 x 25 text screen, a keyboard with a 15-key
// type-ahead buffer, the 18.2 Hz tick clock, the speaker, sequential text
// files on drive C: and the one command-interpreter command the game uses.
//
// The game calls the free functions below (drawSprite, pollKey, playTone...),
// which act on the current Pc. Every operation that would spin on a real PC
// (an empty keyboard poll, a clock read in the same tick, a delay count, a
// tone that waits for the one before) sleeps in the host instead.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "pc/timer.h"

namespace vt3 {

// A rectangle of colour indices captured from the graphics screen.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, width * height
};

enum LineEnding { NoLineEnd, LineEnd };

// --- screen, keyboard and clock -------------------------------------------
void setGraphicsMode();
void setTextMode();
void setTextWindow(float top, float bottom);
void clearScreen();
void moveCursor(float row);  // the column stays
void moveCursor(float row, float column);
void setTextColour(float colour);
void printText(const std::string& text, LineEnding end);
void printNumber(float value, LineEnding end);
std::string inputLine(const std::string& prompt);
void plotPixel(float x, float y, float colour);
void drawLine(float x1, float y1, float x2, float y2, float colour);
void captureSprite(float x1, float y1, float x2, float y2, Sprite& target);
void drawSprite(float x, float y, const Sprite& sprite);
std::string pollKey();
void waitSecondsOrKey(float seconds);
float clockSeconds();
// Seconds from the clock reading `start` to the reading `now`, across
// midnight too (the clock starts again from 0 there).
float secondsBetween(float start, float now);
void seedRandom(float value);
float randomUnit();
// The busy count of a delay loop: counts 1, 2, ... while the count is at
// most `limit` (no count at all below 1). One count is Pc::countSeconds.
void countUp(float limit);

// --- numbers (numbers.h has the details) ----------------------------------
std::string numberText(float value);
double textNumber(const std::string& text);

// --- sound -----------------------------------------------------------------
void playTone(float frequency, float ticks);
void playMusic(const std::string& music);

// --- files and the command interpreter -------------------------------------
void openForReading(const std::string& path);
void openForWriting(const std::string& path);
std::string readLine();
std::string readItem();
float readNumber();
void writeNumber(float value);
bool atEndOfFile();
void closeAllFiles();
void resetFiles();
void runCommand(const std::string& commandLine);
[[noreturn]] void exitProgram();

// One cell of the 80 x 25 text screen.
struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t colour = 7;
};

// The PC's screen memory and text cursor.
struct Display {
    bool textMode = false;
    const std::uint8_t* graphics = nullptr;  // 320 * 200 colour indices
    const TextCell* text = nullptr;          // 80 * 25 cells
    bool cursorShown = false;                // a line is being typed
    int cursorRow = 1;                       // 1-based
    int cursorColumn = 1;
};

class Drive;
class Speaker;

// What a program's place on the PC holds apart from time, keys, sound and
// files: both screens, the text cursor, window and colour, and the random
// numbers. Put back, it leaves those as they were when it was saved.
struct PcPosition {
    bool textMode = false;
    // The picture as runs of one colour: a count of 1 to 255, then the
    // colour. A level's picture is mostly floor, so a position (practice's
    // undo keeps one for each roll) holds about 18,000 bytes of it, not
    // 64,000.
    std::vector<std::uint8_t> graphicsRuns;
    std::vector<TextCell> text;
    int row = 1, column = 1;
    bool pendingWrap = false;
    int windowTop = 1, windowBottom = 24;
    std::uint8_t colour = 7;
    std::uint32_t randomState = 0;
};

// Told of what the game's run depends on from outside, and of what it makes
// that a recording checks: every key handed to the PC with the moment it
// took it (`at.counts` is the count the key came at), kept or dropped by a
// full buffer, and every sound the speaker starts, in the PC's seconds.
class PcObserver {
public:
    virtual ~PcObserver() = default;
    virtual void keyTaken(const PcMoment& at, const std::string& key) = 0;
    virtual void soundStarted(const Sound& sound) = 0;
};

class Pc : public KeySink, public PcView {
public:
    static constexpr int width = 320;
    static constexpr int height = 200;
    static constexpr int textColumnsGraphics = 40;
    static constexpr int textColumnsText = 80;
    static constexpr int textRows = 25;
    static constexpr int keyBufferSize = 15;
    static constexpr double ticksPerSecond = timerClockHz / countsPerTick;
    static constexpr long ticksPerDay = timerTicksPerDay;
    static constexpr double countSeconds = 0.0001;      // one count of countUp
    static constexpr double cursorBlinkSeconds = 0.27;  // lit this long, then dark as long

    Pc(Host& host, std::filesystem::path gameDir, std::filesystem::path userDir);
    ~Pc() override;
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // The Pc that the free functions act on.
    static Pc& current();
    static void setCurrent(Pc* pc);

    Host& host() { return host_; }
    Display display() const;

    // PcView. The text screen is drawn with the 8 x 16 font; the typing
    // cursor is the VGA card's underline in colour 7, lit when a line starts.
    Picture picture(double now) const override;
    Picture viewedPicture(double now, const std::function<void(Picture&)>& view) const override;
    double nextPictureChange(double now) const override;
    bool keyBufferFull() const override;
    std::string screenText() const override;
    PcMoment moment() const override;

    // KeySink: a key typed on the host; dropped when the buffer is full.
    void keyPressed(const std::string& key) override;
    std::size_t keysWaiting() const;

    Drive& drive() { return *drive_; }
    Speaker& speaker() { return *speaker_; }

    // The clock: ticks since midnight right now.
    long ticksNow();
    // The time of day when the PC started, in timer counts since midnight.
    std::int64_t clockStartCounts() const;

    // The one observer, or nullptr.
    void setObserver(PcObserver* observer) { observer_ = observer; }

    // A place to come back to (see PcPosition), and coming back to it.
    PcPosition savePosition() const;
    void restorePosition(const PcPosition& position);

    // Marks drawn over the picture that hosts show and screenshots hold,
    // never part of the screen the program reads or a replay checks;
    // overlayChanged() has the picture shown again.
    void setOverlay(std::function<void(Picture&)> draw);
    void overlayChanged();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Host& host_;
    std::unique_ptr<Drive> drive_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<Impl> impl_;
    PcObserver* observer_ = nullptr;
};

}  // namespace vt3
