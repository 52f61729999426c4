// The emulated PC: the machine as a whole, as its host and the runner see it
// (the picture, the keys, where it stands). The free functions the game calls
// are in operations.cpp.
#include "pc/pc.h"

#include "pc/pc_impl.h"

namespace vt3 {

namespace {

// Builds the emulated machine and connects it to its host, with nearly all state held in the
// shared Impl. Keys come in through keyPressed, which buffers them and records when they came, for
// the wait under way to read. Pictures go out as fresh copies composed from screen memory, cursor,
// view and overlay. A position can be saved and put back, and setting the changed flag makes the
// next wait present the picture again. The pointer below decides which machine the game's free
// functions reach.
Pc* currentPc = nullptr;

}  // namespace

// ------------------------------------------------------------------ Pc

Pc::Pc(Host& host, std::filesystem::path gameDir, std::filesystem::path userDir)
    : host_(host),
      drive_(std::make_unique<Drive>(std::move(gameDir), std::move(userDir))),
      speaker_(std::make_unique<Speaker>(
          [this] { return impl_->clock.seconds(); },
          [this](double deadline) { impl_->sleepUntil(deadline, Wait::Time); },
          [this](Sound s) {
              // The observer comes first, while start and end are still seconds of the PC's own
              // time. The host then gets them shifted by the clock's offset, which grows with
              // every stall.
              if (observer_) observer_->soundStarted(s);
              s.start = impl_->clock.hostTimeOfSeconds(s.start);
              s.end = impl_->clock.hostTimeOfSeconds(s.end);
              host_.sound(s);
          })),
      impl_(std::make_unique<Impl>(*this, host)) {
    // The newest PC is the one the game talks to.
    currentPc = this;
    // Done last, when the drive, speaker and impl_ exist, so a host that calls back at once finds
    // a complete PC.
    host_.attach(*this);
}

Pc::~Pc() {
    // Destroying an older PC leaves a newer current one in place. No earlier PC takes over when
    // the current one goes.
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
    // These pointers lead into the live screen arrays, so the contents follow later drawing and
    // are valid only while this PC exists.
    d.graphics = impl_->graphics.data();
    d.text = impl_->text.data();
    d.cursorShown = impl_->cursorShown;
    d.cursorRow = impl_->row;
    d.cursorColumn = impl_->column;
    return d;
}

Picture Pc::picture(double now) const { return viewedPicture(now, {}); }

Picture Pc::viewedPicture(double now, const std::function<void(Picture&)>& view) const {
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
                // A glyph is 16 bytes, one per line, with the top bit leftmost: character 65
                // starts at byte 1040.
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
    // The overlay is drawn after the view, so its marks end up on top of everything, the cursor
    // included.
    if (view) view(p);
    if (s.overlay) s.overlay(p);
    return p;
}

PcPosition Pc::savePosition() const {
    const Impl& s = *impl_;
    PcPosition p;
    p.textMode = s.textMode;
    for (std::size_t i = 0; i < s.graphics.size();) {
        std::size_t run = 1;
        // The count must fit one byte, so 600 equal pixels become runs of 255, 255 and 90.
        while (run < 255 && i + run < s.graphics.size() && s.graphics[i + run] == s.graphics[i])
            ++run;
        p.graphicsRuns.push_back(static_cast<std::uint8_t>(run));
        p.graphicsRuns.push_back(s.graphics[i]);
        i += run;
    }
    p.text.assign(s.text.begin(), s.text.end());
    p.row = s.row;
    p.column = s.column;
    p.pendingWrap = s.pendingWrap;
    p.windowTop = s.windowTop;
    p.windowBottom = s.windowBottom;
    p.colour = s.colour;
    p.randomState = s.randomState;
    return p;
}

void Pc::restorePosition(const PcPosition& p) {
    Impl& s = *impl_;
    std::size_t pixels = 0;
    for (std::size_t i = 0; i + 1 < p.graphicsRuns.size(); i += 2) pixels += p.graphicsRuns[i];
    // Everything is checked before the first write: a rejected position leaves the PC untouched,
    // and the fills below cannot run past the screen.
    if (pixels != s.graphics.size() || p.graphicsRuns.size() % 2 != 0 ||
        p.text.size() != s.text.size())
        throw std::logic_error("not a position of this PC");
    s.textMode = p.textMode;
    auto pixel = s.graphics.begin();
    for (std::size_t i = 0; i < p.graphicsRuns.size(); i += 2)
        pixel = std::fill_n(pixel, p.graphicsRuns[i], p.graphicsRuns[i + 1]);
    std::copy(p.text.begin(), p.text.end(), s.text.begin());
    s.row = p.row;
    s.column = p.column;
    s.pendingWrap = p.pendingWrap;
    s.windowTop = p.windowTop;
    s.windowBottom = p.windowBottom;
    s.colour = p.colour;
    s.randomState = p.randomState;
    s.changed = true;
}

void Pc::setOverlay(std::function<void(Picture&)> draw) {
    // An empty function removes the overlay, since viewedPicture tests it before calling.
    impl_->overlay = std::move(draw);
    impl_->changed = true;
}

void Pc::overlayChanged() { impl_->changed = true; }

double Pc::nextPictureChange(double now) const {
    const Impl& s = *impl_;
    if (!s.cursorShown) return std::numeric_limits<double>::infinity();
    // Counts the half periods begun so far: 0.60 s after the cursor appeared, 0.60 / 0.27 gives 2,
    // plus 1 is 3, so the next change is at 0.81 s.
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
        // If the deadline equals the start, `from` already lies past it; the max keeps the upper
        // bound from falling below the lower.
        takenAt = s.clock.countAtHostTime(host_.now(), from, std::max(from, s.waiting.deadline));
        s.waiting.lastKey = std::max(s.waiting.lastKey, takenAt);
        s.waiting.keyCame = true;
    }
    // Counted even when the buffer is full, because waitSecondsOrKey watches this number and a
    // dropped key must still end its wait.
    ++s.keysArrived;
    if (!keyBufferFull()) s.keys.push_back(key);
    if (observer_) observer_->keyTaken(PcMoment{s.serial, s.step, takenAt}, key);
}

PcMoment Pc::moment() const { return PcMoment{impl_->serial, impl_->step, impl_->clock.counts()}; }

std::int64_t Pc::clockStartCounts() const { return impl_->clock.startCounts(); }

std::size_t Pc::keysWaiting() const { return impl_->keys.size(); }

long Pc::ticksNow() { return long(impl_->clock.ticksOfDay()); }

}  // namespace vt3
