// The desktop host on SDL2: a plain window surface with software scaling,
// key and text input, timed sleeps on the event queue, and a square-wave
// speaker generated sample by sample in the audio callback.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/keys.h"
#include "platform/letterbox.h"
#include "platform/palette.h"
#include "platform/png.h"
#include "platform/sample_scheduler.h"
#include "platform/square_wave.h"

namespace vt3 {
namespace {

constexpr const char* windowTitle = "Vask Trolmy 3";
constexpr int initialWidth = 960;
constexpr int initialHeight = 720;
constexpr int audioRate = 48000;
// 10 ms a buffer: a whole number of milliseconds, so that SDL's disk driver
// (which sleeps a buffer's length in whole milliseconds) keeps real time.
constexpr int audioBufferSamples = 480;
constexpr double audioIdleSeconds = 3;  // of silence before the device is closed
constexpr double speakerVolume = 0.2;   // of full scale: loud enough, never harsh

// The PC keys that type no character, by the names of platform/keys.h.
// Printable keys (the space bar too) come as text input.
struct SdlKeyName {
    SDL_Keycode sym;
    const char* name;
};
constexpr SdlKeyName sdlKeyNames[] = {
    {SDLK_UP, "up"},        {SDLK_DOWN, "down"},      {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},  {SDLK_HOME, "home"},      {SDLK_END, "end"},
    {SDLK_PAGEUP, "pgup"},  {SDLK_PAGEDOWN, "pgdn"},  {SDLK_INSERT, "ins"},
    {SDLK_DELETE, "del"},   {SDLK_F1, "f1"},          {SDLK_F2, "f2"},
    {SDLK_F3, "f3"},        {SDLK_F4, "f4"},          {SDLK_F5, "f5"},
    {SDLK_F6, "f6"},        {SDLK_F7, "f7"},          {SDLK_F8, "f8"},
    {SDLK_F9, "f9"},        {SDLK_F10, "f10"},        {SDLK_ESCAPE, "esc"},
    {SDLK_RETURN, "enter"}, {SDLK_KP_ENTER, "enter"}, {SDLK_BACKSPACE, "backspace"},
    {SDLK_TAB, "tab"},
};
// The keypad's second meaning, with Num Lock off (with it on, the digits
// arrive as text).
constexpr SdlKeyName keypadKeyNames[] = {
    {SDLK_KP_8, "up"},   {SDLK_KP_2, "down"},     {SDLK_KP_4, "left"}, {SDLK_KP_6, "right"},
    {SDLK_KP_7, "home"}, {SDLK_KP_1, "end"},      {SDLK_KP_9, "pgup"}, {SDLK_KP_3, "pgdn"},
    {SDLK_KP_0, "ins"},  {SDLK_KP_PERIOD, "del"},
};

// The name of a key that types no character, or nullptr.
const char* keyName(SDL_Keycode sym, Uint16 mod) {
    if (!(mod & KMOD_NUM))
        for (const SdlKeyName& k : keypadKeyNames)
            if (k.sym == sym) return k.name;
    for (const SdlKeyName& k : sdlKeyNames)
        if (k.sym == sym) return k.name;
    return nullptr;
}

class SdlHost final : public Host {
public:
    SdlHost() = default;
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool open(const SdlOptions& options, std::string& error);

    void attach(PcView& pc) override { pc_ = &pc; }
    double now() override;
    double startSecondsOfDay() override { return startSecondsOfDay_; }
    void poll(KeySink& keys) override;
    void waitUntil(double deadline, Wait kind, KeySink& keys) override;
    void present() override;
    void sound(const Sound& s) override;

private:
    // --- events
    bool handleEvent(const SDL_Event& event, KeySink& keys);  // true: a key went to the PC
    bool drainEvents(KeySink& keys);
    bool handleKeyDown(const SDL_KeyboardEvent& key, KeySink& keys);
    void toggleFullscreen();
    void writeScreenshot();

    // --- picture
    double frameInterval() const { return 1.0 / refreshRate_; }
    void blitIfDue(double t);
    void blit(double t);
    bool ensureSurface(SDL_Surface*& surface, int w, int h, Uint32 format);
    void updateRefreshRate();

    // --- sound
    static void SDLCALL audioCallback(void* self, Uint8* stream, int len);
    void generate(std::int16_t* out, int count);
    void openAudio();
    double closeAudioWhenQuiet(double t);

    PcView* pc_ = nullptr;
    SDL_Window* window_ = nullptr;
    bool videoUp_ = false;
    Uint64 counterStart_ = 0;
    double counterFrequency_ = 1;
    double startSecondsOfDay_ = 0;
    std::filesystem::path screenshotDir_;

    // The picture: scratch buffers kept between frames.
    SDL_Surface* scaled_ = nullptr;     // integer nearest-neighbour upscale
    SDL_Surface* stretched_ = nullptr;  // only when the window is not 32-bit
    Uint32 lutFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    std::array<Uint32, 256> lut_{};
    std::vector<Uint32> row_;
    double refreshRate_ = 60;
    bool framePending_ = true;  // the window shows nothing yet
    double lastBlit_ = -1e9;
    long framesShown_ = 0;

    // When the shown picture changes by itself (the cursor's blink).
    double pictureChangesAt_ = std::numeric_limits<double>::infinity();

    // For the benchmark: end once the title screen's picture is up.
    bool exitAfterFirstFrame_ = false;
    bool keyWaitEntered_ = false;

    // The speaker: the scheduler turns sounds into spans of the wave, which
    // the device's thread plays.
    SDL_AudioDeviceID audioDevice_ = 0;  // 0 while closed
    bool audioUp_ = false;               // there is a device to open
    bool keepAudioOpen_ = false;
    SampleScheduler scheduler_;
    std::mutex audioMutex_;  // guards the wave
    SquareWave wave_{audioRate, speakerVolume * 32767};
};

SdlHost::~SdlHost() {
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    if (scaled_) SDL_FreeSurface(scaled_);
    if (stretched_) SDL_FreeSurface(stretched_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_Quit();
}

bool SdlHost::open(const SdlOptions& options, std::string& error) {
    screenshotDir_ = options.screenshotDir;
    exitAfterFirstFrame_ = std::getenv("VT3_EXIT_AFTER_FIRST_FRAME") != nullptr;

    // The plain window surface: the OpenGL path costs ten times the memory
    // and more start-up time for a 320 x 200 picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    videoUp_ = true;
    // With no display SDL falls back to its invisible drivers; they are for
    // tests that ask for them by name.
    std::string_view videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if ((videoDriver == "offscreen" || videoDriver == "dummy") &&
        !(wanted && videoDriver == wanted)) {
        auto variable = [](const char* name) {
            std::string text = name;
            const char* value = std::getenv(name);
            text += value ? "=" : " unset";
            if (value) text += value;
            return text;
        };
        error = "no display: no X11 or Wayland display could be opened (" + variable("DISPLAY") +
                ", " + variable("WAYLAND_DISPLAY") + ")";
        return false;
    }

    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    counterStart_ = SDL_GetPerformanceCounter();
    auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local = *std::localtime(&seconds);
    startSecondsOfDay_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         std::chrono::duration<double>(sinceEpoch - wholeSeconds).count();

    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               initialWidth, initialHeight, flags);
    if (!window_) {
        error = std::string("no display: cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    updateRefreshRate();
    SDL_StartTextInput();

    // The speaker. The driver is chosen now (so that a machine without sound
    // says so at once); the device opens at the first sound and closes after
    // a quiet while: its thread wakes a hundred times a second even for
    // silence, and closing it waits for two buffers to drain.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "vt3: no audio device (" << SDL_GetError() << "); playing without sound\n";
        return true;
    }
    audioUp_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The disk driver writes a file that is measured afterwards; opening the
    // device again would start that file afresh.
    keepAudioOpen_ = driver && std::string_view(driver) == "disk";
    return true;
}

void SdlHost::openAudio() {
    SDL_AudioSpec want{};
    want.freq = audioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = audioBufferSamples;
    want.callback = &SdlHost::audioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants, and the
    // callback always gets the buffer asked for (letting the buffer size
    // change gives the callback a longer buffer than SDL allocated).
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        std::cerr << "vt3: no audio device (" << SDL_GetError() << "); playing without sound\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioUp_ = false;
        return;
    }
    {
        std::lock_guard lock(audioMutex_);
        wave_.reset(have.freq);
        // The latency: two buffers.
        scheduler_.start(now(), have.freq, 2 * std::max<int>(have.samples, 64));
    }
    audioDevice_ = device;
    SDL_PauseAudioDevice(audioDevice_, 0);
}

// Closes the audio device once the speaker has been quiet for a while.
// Returns when that will be, while it is open.
double SdlHost::closeAudioWhenQuiet(double t) {
    constexpr double never = std::numeric_limits<double>::infinity();
    if (!audioDevice_ || keepAudioOpen_) return never;
    double closeAt = 0;
    {
        std::lock_guard lock(audioMutex_);
        if (!wave_.silent()) return t + audioIdleSeconds;
        closeAt = scheduler_.heardBy() + audioIdleSeconds;
    }
    if (t < closeAt) return closeAt;
    SDL_CloseAudioDevice(audioDevice_);  // not under the lock: the callback may want it
    audioDevice_ = 0;
    return never;
}

double SdlHost::now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

// --- events -------------------------------------------------------------------

void SdlHost::poll(KeySink& keys) {
    drainEvents(keys);
    blitIfDue(now());
}

void SdlHost::waitUntil(double deadline, Wait kind, KeySink& keys) {
    if (kind == Wait::Key && exitAfterFirstFrame_) {
        keyWaitEntered_ = true;
        // The picture that waits for the key is already up.
        if (!framePending_ && framesShown_ > 0) throw ProgramExit{0};
    }
    bool pumped = false;
    for (;;) {
        blitIfDue(now());
        double t = now();  // after the blit, which takes a while
        if (t >= deadline) {
            if (!pumped) drainEvents(keys);  // a wait that is already over still reads the keys
            return;
        }

        double wake = std::min(deadline, closeAudioWhenQuiet(t));
        if (framePending_) wake = std::min(wake, lastBlit_ + frameInterval());
        wake = std::min(wake, pictureChangesAt_);
        // The event queue's sleep counts whole milliseconds; the rest is a
        // plain short sleep (never a spin), so that a tone that waits for
        // the one before starts on time.
        int ms = static_cast<int>((wake - t) * 1000.0);
        if (ms < 1) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wake - t));
            continue;
        }
        // This also takes an event that is already queued, without sleeping.
        SDL_Event event;
        pumped = true;
        if (SDL_WaitEventTimeout(&event, ms) == 1) {
            bool gotKey = handleEvent(event, keys);
            gotKey |= drainEvents(keys);
            if (gotKey && kind == Wait::Key) return;
        }
    }
}

bool SdlHost::drainEvents(KeySink& keys) {
    bool gotKey = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) gotKey |= handleEvent(event, keys);
    return gotKey;
}

bool SdlHost::handleEvent(const SDL_Event& event, KeySink& keys) {
    switch (event.type) {
        case SDL_QUIT:
            // Closing the window ends the program at once, like breaking out.
            throw ProgramExit{0};
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: framePending_ = true; break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    updateRefreshRate();
                    framePending_ = true;
                    break;
                default: break;
            }
            return false;
        case SDL_KEYDOWN: return handleKeyDown(event.key, keys);
        case SDL_TEXTINPUT: {
            bool any = false;
            std::string_view text = event.text.text;
            for (std::size_t pos = 0; pos < text.size();) {
                const std::string key = typedKey(decodeUtf8(text, pos));
                if (key.empty()) continue;
                keys.keyPressed(key);
                any = true;
            }
            return any;
        }
        default: return false;
    }
}

bool SdlHost::handleKeyDown(const SDL_KeyboardEvent& key, KeySink& keys) {
    SDL_Keycode sym = key.keysym.sym;
    Uint16 mod = key.keysym.mod;
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;

    // The host's own keys; they never reach the game.
    if ((enter && (mod & KMOD_ALT)) || sym == SDLK_F11) {
        if (!key.repeat) toggleFullscreen();
        return false;
    }
    if (sym == SDLK_F12) {
        if (!key.repeat) writeScreenshot();
        return false;
    }

    const char* name = keyName(sym, mod);
    if (!name) return false;
    keys.keyPressed(namedKey(name));
    return true;
}

void SdlHost::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    framePending_ = true;
}

void SdlHost::writeScreenshot() {
    if (!pc_) return;
    try {
        const Picture picture = pc_->picture(now());
        std::time_t seconds = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&seconds));
        std::filesystem::create_directories(screenshotDir_);
        auto path = screenshotDir_ / ("vt3-" + std::string(stamp) + ".png");
        for (int n = 2; std::filesystem::exists(path); ++n)  // two shots in one second
            path =
                screenshotDir_ / ("vt3-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
        writePng(path, picture);
        std::cerr << "vt3: screenshot " << path.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vt3: cannot write a screenshot: " << e.what() << "\n";
    }
}

// --- picture -----------------------------------------------------------------

void SdlHost::present() {
    framePending_ = true;
    blitIfDue(now());
}

void SdlHost::updateRefreshRate() {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    else
        refreshRate_ = 60;
}

void SdlHost::blitIfDue(double t) {
    if (t >= pictureChangesAt_) framePending_ = true;
    if (framePending_ && t >= lastBlit_ + frameInterval()) blit(t);
}

bool SdlHost::ensureSurface(SDL_Surface*& surface, int w, int h, Uint32 format) {
    if (surface && surface->w == w && surface->h == h && surface->format->format == format)
        return true;
    if (surface) SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    return surface != nullptr;
}

void SdlHost::blit(double t) {
    framePending_ = false;
    lastBlit_ = t;
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return;

    // The largest 4:3 rectangle in the window, centred; the rest is black.
    const Rect box = letterbox(window->w, window->h);
    SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_Rect bars[4] = {{0, 0, window->w, dst.y},
                        {0, dst.y + dst.h, window->w, window->h - dst.y - dst.h},
                        {0, dst.y, dst.x, dst.h},
                        {dst.x + dst.w, dst.y, window->w - dst.x - dst.w, dst.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(window, &bar, SDL_MapRGB(window->format, 0, 0, 0));

    if (pc_ && dst.w > 0 && dst.h > 0) {
        const Picture picture = pc_->picture(t);
        pictureChangesAt_ = pc_->nextPictureChange(t);
        const int w = picture.width;
        const int h = picture.height;

        // Sharp pixels first: the smallest whole factor per axis that reaches
        // the target, then a smooth stretch down to it.
        const int fx = wholeScale(w, dst.w);
        const int fy = wholeScale(h, dst.h);
        Uint32 format = window->format->BytesPerPixel == 4 ? window->format->format
                                                           : Uint32{SDL_PIXELFORMAT_XRGB8888};
        if (!ensureSurface(scaled_, w * fx, h * fy, format)) return;
        if (lutFormat_ != format) {
            for (int i = 0; i < 256; ++i)
                lut_[i] =
                    SDL_MapRGB(scaled_->format, vgaPalette[i].r, vgaPalette[i].g, vgaPalette[i].b);
            lutFormat_ = format;
        }
        row_.resize(static_cast<std::size_t>(w) * fx);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* src = picture.pixels.data() + static_cast<std::size_t>(y) * w;
            Uint32* out = row_.data();
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < fx; ++k) *out++ = lut_[src[x]];
            for (int k = 0; k < fy; ++k)
                std::memcpy(static_cast<Uint8*>(scaled_->pixels) +
                                static_cast<std::size_t>(y * fy + k) * scaled_->pitch,
                            row_.data(), row_.size() * sizeof(Uint32));
        }

        SDL_Surface* target = window;
        SDL_Rect targetRect = dst;
        if (format != window->format->format) {
            if (!ensureSurface(stretched_, dst.w, dst.h, format)) return;
            target = stretched_;
            targetRect = {0, 0, dst.w, dst.h};
        }
        if (scaled_->w == targetRect.w && scaled_->h == targetRect.h)
            SDL_BlitSurface(scaled_, nullptr, target, &targetRect);
        else if (SDL_SoftStretchLinear(scaled_, nullptr, target, &targetRect) != 0)
            SDL_BlitScaled(scaled_, nullptr, target, &targetRect);
        if (target != window) SDL_BlitSurface(stretched_, nullptr, window, &dst);
    }
    SDL_UpdateWindowSurface(window_);
    ++framesShown_;
    if (exitAfterFirstFrame_ && keyWaitEntered_) throw ProgramExit{0};
}

// --- sound -------------------------------------------------------------------

void SdlHost::sound(const Sound& s) {
    if (!audioDevice_ && audioUp_) openAudio();
    if (!audioDevice_) return;
    std::lock_guard lock(audioMutex_);
    if (auto span = scheduler_.place(s, wave_.position(), wave_.silent(), now())) wave_.add(*span);
}

void SDLCALL SdlHost::audioCallback(void* self, Uint8* stream, int len) {
    static_cast<SdlHost*>(self)->generate(reinterpret_cast<std::int16_t*>(stream),
                                          len / static_cast<int>(sizeof(std::int16_t)));
}

void SdlHost::generate(std::int16_t* out, int count) {
    std::lock_guard lock(audioMutex_);
    wave_.generate(out, count);
}

}  // namespace

std::unique_ptr<Host> openSdlHost(const SdlOptions& options, std::string& error) {
    auto host = std::make_unique<SdlHost>();
    if (!host->open(options, error)) return nullptr;
    return host;
}

}  // namespace vt3

#if defined(__SANITIZE_ADDRESS__)
// SDL's D-Bus connection (screensaver, input methods) leaves a buffer of
// libdbus behind when there is no session bus; not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
