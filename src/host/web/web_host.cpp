// The browser host. Compiled code never runs inside a page event: the page
// queues keys and wakes the sleeping game, which takes them when it runs.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/keys.h"
#include "host/letterbox.h"
#include "host/sample_scheduler.h"
#include "pc/cp437.h"
#include "pc/palette.h"

extern "C" {
// web_host.js
void vt3_web_sleep(double milliseconds, int wakeOnKey);
int vt3_web_next_key(char* buffer, int size);
void vt3_web_frame(const std::uint8_t* rgba, int width, int height, int typing);
void vt3_web_room(int* size);
int vt3_web_room_changed();
void vt3_web_fit(int boxWidth, int boxHeight, int canvasWidth, int canvasHeight);
double vt3_web_audio_frame();
int vt3_web_audio_rate();
void vt3_web_sound(double nominalHz, double ticks, int isNote, double seconds, double begin,
                   double end, double hz);
void vt3_web_save_files();
int vt3_web_take_hidden();
void vt3_web_ended(int status, const char* message);
void vt3_web_caption(const char* text);
void vt3_web_replay(const char* how);
void vt3_web_offers(const char* letters);
void vt3_web_wait_restart();
void vt3_web_say(const char* text);
int vt3_web_contrast();
int vt3_web_take_keys(char* buffer, int size);
}

namespace vt3 {
namespace {

constexpr double audioLatencySeconds = 0.04;
constexpr double never = std::numeric_limits<double>::infinity();

class WebHost final : public Host {
public:
    WebHost(std::function<std::string()> caption, std::function<void()> hidden,
            std::function<void(Picture&)> view)
        : caption_(std::move(caption)), hidden_(std::move(hidden)), view_(std::move(view)) {
        start_ = emscripten_get_now();
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
        const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
        const std::tm local = *std::localtime(&seconds);
        startSecondsOfDay_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                             std::chrono::duration<double>(sinceEpoch - wholeSeconds).count();
        for (int i = 0; i < 256; ++i) {
            const Rgb& c = vgaPalette[i];
            lut_[i] = 0xFF000000u | (std::uint32_t(c.b) << 16) | (std::uint32_t(c.g) << 8) | c.r;
        }
    }

    void attach(PcView& pc) override { pc_ = &pc; }
    double now() override { return (emscripten_get_now() - start_) / 1000.0; }
    double startSecondsOfDay() override { return startSecondsOfDay_; }

    void poll(KeySink& keys) override {
        takeKeys(keys);
        showIfChanged(now());
    }

    void waitUntil(double deadline, Wait kind, KeySink& keys) override {
        for (;;) {
            if (vt3_web_take_hidden() && hidden_) hidden_();
            if (takeKeys(keys) && kind == Wait::Key) return;
            const double t = now();
            showIfChanged(t);
            if (t >= deadline) return;
            // A wait for a key with no deadline and no blinking cursor sets
            // no timer at all: only a key wakes it.
            const double wake = std::min(deadline, pictureChangesAt_);
            vt3_web_sleep(std::isinf(wake) ? -1.0 : (wake - t) * 1000.0, kind == Wait::Key);
        }
    }

    // The page draws it at the next animation frame, once however often it
    // comes before then.
    void present() override {
        show(now());
        tellOffers();
        // What a player may have missed (the level's password), beside the
        // screen and never on it.
        if (!caption_) return;
        std::string caption = caption_();
        if (caption == shownCaption_) return;
        shownCaption_ = std::move(caption);
        vt3_web_caption(shownCaption_.c_str());
    }

    void sound(const Sound& s) override {
        double begin = -1, end = -1;
        const double frame = vt3_web_audio_frame();
        if (frame >= 0) {
            if (!audioStarted_) {
                const int rate = vt3_web_audio_rate();
                scheduler_.start(now(), rate, int(std::lround(audioLatencySeconds * rate)));
                audioBase_ = frame;
                audioStarted_ = true;
            }
            const auto position = static_cast<std::int64_t>(frame - audioBase_);
            if (auto span = scheduler_.place(s, position, placedUntil_ <= position, now())) {
                placedUntil_ = std::max(placedUntil_, span->end);
                begin = double(span->begin) + audioBase_;
                end = double(span->end) + audioBase_;
            }
        }
        vt3_web_sound(s.nominalHz, s.ticks, s.isNote ? 1 : 0, s.end - s.start, begin, end, s.hz);
    }

    void filesWritten() override { vt3_web_save_files(); }

private:
    // Hands the page's queued keys to the PC; true when there were any. The
    // page names a key that types no character as host/keys.h does, and
    // sends a typed character as itself.
    bool takeKeys(KeySink& keys) {
        bool any = false;
        char name[64];
        for (int n; (n = vt3_web_next_key(name, sizeof name)) > 0;) {
            const std::string text(name, static_cast<std::size_t>(n));
            std::size_t pos = 0;
            const char32_t first = decodeUtf8(text, pos);
            const std::string key = pos == text.size() ? typedKey(first) : namedKey(text);
            if (key.empty()) continue;
            keys.keyPressed(key);
            any = true;
        }
        return any;
    }

    // The keys the screen offers as a menu does, "[S]tart": the page shows
    // those letters among its on-screen keys, and no others.
    void tellOffers() {
        if (!pc_) return;
        const std::string text = pc_->screenText();
        std::string offers;
        for (std::size_t at = text.find('['); at != std::string::npos && at + 2 < text.size();
             at = text.find('[', at + 1)) {
            const char letter = text[at + 1];
            if (text[at + 2] == ']' && std::isalnum(static_cast<unsigned char>(letter)) &&
                offers.find(letter) == std::string::npos)
                offers += letter;
        }
        if (offers == shownOffers_) return;
        shownOffers_ = offers;
        vt3_web_offers(offers.c_str());
    }

    // The typing cursor blinks by itself, and the page's room changes with
    // the window; every other change comes with present().
    void showIfChanged(double t) {
        if (t >= pictureChangesAt_ || vt3_web_room_changed()) show(t);
    }

    void show(double t) {
        if (!pc_) return;
        const Picture picture = pc_->viewedPicture(t, view_);
        pictureChangesAt_ = pc_->nextPictureChange(t);
        rgba_.resize(picture.pixels.size());
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) rgba_[i] = lut_[picture.pixels[i]];
        vt3_web_frame(reinterpret_cast<const std::uint8_t*>(rgba_.data()), picture.width,
                      picture.height, std::isinf(pictureChangesAt_) ? 0 : 1);
        fit(picture.width, picture.height);
    }

    // The picture in the largest 4:3 box of the page's room, as the desktop
    // fits it into its window: sharp whole-pixel scaling on the canvas, the
    // page's smooth stretch from there to the box.
    void fit(int width, int height) {
        int room[2] = {0, 0};
        vt3_web_room(room);
        const Rect box = letterbox(room[0], room[1]);
        const int canvasWidth = width * wholeScale(width, box.w);
        const int canvasHeight = height * wholeScale(height, box.h);
        if (box == fitted_ && canvasWidth == canvasWidth_ && canvasHeight == canvasHeight_ &&
            !vt3_web_room_changed())
            return;
        fitted_ = box;
        canvasWidth_ = canvasWidth;
        canvasHeight_ = canvasHeight;
        vt3_web_fit(box.w, box.h, canvasWidth, canvasHeight);
    }

    std::function<std::string()> caption_;
    std::function<void()> hidden_;
    std::function<void(Picture&)> view_;
    std::string shownCaption_;
    std::string shownOffers_;
    PcView* pc_ = nullptr;
    double start_ = 0;
    double startSecondsOfDay_ = 0;
    std::array<std::uint32_t, 256> lut_{};
    std::vector<std::uint32_t> rgba_;
    double pictureChangesAt_ = never;
    Rect fitted_;
    int canvasWidth_ = 0, canvasHeight_ = 0;

    // The speaker: the scheduler's samples count from the audio clock's
    // frame audioBase_ on.
    SampleScheduler scheduler_;
    bool audioStarted_ = false;
    double audioBase_ = 0;
    std::int64_t placedUntil_ = 0;  // the end of the last sound placed
};

}  // namespace

std::unique_ptr<Host> openWebHost(std::function<std::string()> caption,
                                  std::function<void()> hidden,
                                  std::function<void(Picture&)> view) {
    return std::make_unique<WebHost>(std::move(caption), std::move(hidden), std::move(view));
}

void sayOnPage(const std::string& line) { vt3_web_say(line.c_str()); }

bool highContrastOnPage() { return vt3_web_contrast() != 0; }

bool takeKeySettingsFromPage(std::string& text) {
    std::vector<char> buffer(64 * 1024 + 8);
    const int n = vt3_web_take_keys(buffer.data(), int(buffer.size()));
    if (n < 0) return false;
    text.assign(buffer.data(), std::size_t(n));
    return true;
}

void tellReplay(const std::string& how) { vt3_web_replay(how.c_str()); }

void waitForRestart(int status, const std::string& message) {
    vt3_web_ended(status, message.c_str());
    vt3_web_wait_restart();
}

}  // namespace vt3
