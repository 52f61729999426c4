// The desktop host on SDL2: opening SDL, the clock, the wait loop on SDL's
// event queue, and the keys. The window is sdl_video's, the speaker
// sdl_audio's, the game controllers sdl_gamepad's.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

#include "host/keys.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_gamepad.h"
#include "host/sdl/sdl_interrupts.h"
#include "host/sdl/sdl_owners.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_virtual_pad.h"
#include "pc/cp437.h"
#include "pc/error.h"

namespace vt3 {
namespace {

// The PC keys that type no character, by the names of host/keys.h.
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
    explicit SdlHost(const SdlOptions& options) : options_(options) {}
    bool open(std::string& error);

    void attach(PcView& pc) override { video_.attach(pc); }
    double now() override;
    double startSecondsOfDay() override { return startSecondsOfDay_; }
    void poll(KeySink& keys) override;
    void waitUntil(double deadline, Wait kind, KeySink& keys) override;
    void present() override;
    void sound(const Sound& s) override { audio_.sound(s, now()); }

private:
    bool handleEvent(const SDL_Event& event, KeySink& keys);  // true: a key went to the PC
    bool drainEvents(KeySink& keys);
    bool handleKeyDown(const SDL_KeyboardEvent& key, KeySink& keys);
    // A key bound to one of the window's own actions (SdlOptions): done,
    // unless held down; true when it was one.
    bool windowKey(const std::string& key, bool repeat);
    void toggleMute();
    void showIfDue();
    bool runVirtualPad();  // true while the tests' controller has steps left

    SdlOptions options_;
    // Made in this order, gone in the reverse one.
    sdl::Library library_;
    sdl::Subsystem videoSystem_;
    sdl::Video video_;
    sdl::Audio audio_;
    sdl::Gamepads gamepads_;
#ifdef VT3_TEST_HOOKS
    std::unique_ptr<sdl::VirtualPad> virtualPad_;
#endif

    Uint64 counterStart_ = 0;
    double counterFrequency_ = 1;
    double startSecondsOfDay_ = 0;
    bool keyWaitEntered_ = false;  // for exitAfterFirstFrame
    bool muted_ = false;           // F9
};

bool SdlHost::open(std::string& error) {
    // The plain window surface: the OpenGL path costs ten times the memory
    // and more start-up time for a 320 x 200 picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl::catchInterrupts();
    audio_.setVolume(options_.volume);
    videoSystem_ = sdl::Subsystem(SDL_INIT_VIDEO);
    if (!videoSystem_) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // With no display SDL falls back to its invisible drivers; they are for
    // tests that ask for them by name.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string_view videoDriver = current ? current : "";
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
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    counterStart_ = SDL_GetPerformanceCounter();
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
    const std::tm local = *std::localtime(&seconds);
    startSecondsOfDay_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         std::chrono::duration<double>(sinceEpoch - wholeSeconds).count();

    if (!video_.open(options_.fullscreen, error)) return false;
    video_.setView(options_.view);
    SDL_StartTextInput();
    audio_.open();
#ifdef VT3_TEST_HOOKS
    if (const char* script = std::getenv("VT3_TEST_VIRTUAL_PAD")) {
        virtualPad_ = std::make_unique<sdl::VirtualPad>();
        if (!virtualPad_->load(script, error)) return false;
        // The made-up controller is heard whether or not a window manager
        // gives the window the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
#endif
    gamepads_.open();
    gamepads_.setPractice(options_.practice);
    gamepads_.setPadKey(options_.padKey);
    return true;
}

double SdlHost::now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

bool SdlHost::runVirtualPad() {
#ifdef VT3_TEST_HOOKS
    if (virtualPad_) {
        const std::string caption = options_.caption ? options_.caption() : std::string();
        if (virtualPad_->run(now(), caption, gamepads_)) return true;
    }
#endif
    return false;
}

void SdlHost::showIfDue() {
    // For the benchmark: end once the picture that waits for a key is up.
    if (video_.showIfDue(now()) && options_.exitAfterFirstFrame && keyWaitEntered_)
        throw ProgramExit::endedByHost();
}

void SdlHost::present() {
    if (options_.caption) video_.setCaption(options_.caption());
    video_.invalidate();
    showIfDue();
}

void SdlHost::poll(KeySink& keys) {
    runVirtualPad();
    drainEvents(keys);
    showIfDue();
}

void SdlHost::waitUntil(double deadline, Wait kind, KeySink& keys) {
    if (kind == Wait::Key && options_.exitAfterFirstFrame) {
        keyWaitEntered_ = true;
        if (!video_.framePending() && video_.framesShown() > 0) throw ProgramExit::endedByHost();
    }
    bool pumped = false;
    for (;;) {
        showIfDue();
        const double t = now();  // after the frame, which takes a while
        if (t >= deadline) {
            if (!pumped) drainEvents(keys);  // a wait that is already over still reads the keys
            return;
        }
        double wake = std::min({deadline, audio_.closeWhenQuiet(t), video_.nextShow()});
        if (runVirtualPad()) wake = std::min(wake, t + 0.01);
        // The event queue's sleep counts whole milliseconds; the rest is a
        // plain short sleep (never a spin), so that a tone that waits for
        // the one before starts on time.
        // With nothing to wake for (a wait for a key only), the sleep has
        // no end but the next event.
        const double toWake = (wake - t) * 1000.0;
        const int ms = toWake >= 1e9 ? -1 : static_cast<int>(toWake);
        if (ms >= 0 && ms < 1) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wake - t));
            continue;
        }
        // This also takes an event that is already queued, without sleeping.
        SDL_Event event;
        pumped = true;
        if ((ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, ms)) == 1) {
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
            // Closing the window (or SIGTERM, SIGINT, which SDL turns into
            // this event) ends the program as quitting does.
            throw ProgramExit::closed();
        case SDL_WINDOWEVENT: video_.windowEvent(event.window); return false;
        case SDL_KEYDOWN: return handleKeyDown(event.key, keys);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION: return gamepads_.handleEvent(event, keys);
        case SDL_TEXTINPUT: {
            bool any = false;
            const std::string_view text = event.text.text;
            for (std::size_t pos = 0; pos < text.size();) {
                const std::string key = typedKey(decodeUtf8(text, pos));
                if (key.empty() || windowKey(key, false)) continue;
                keys.keyPressed(key);
                any = true;
            }
            return any;
        }
        default: return false;
    }
}

bool SdlHost::handleKeyDown(const SDL_KeyboardEvent& key, KeySink& keys) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;

    // The host's own keys; they never reach the game.
    if ((enter && (mod & KMOD_ALT)) || sym == SDLK_F11) {
        if (!key.repeat) video_.toggleFullscreen(now());
        return false;
    }
    if (sym == SDLK_F9 || sym == SDLK_AUDIOMUTE) {
        if (!key.repeat) toggleMute();
        return false;
    }
    if (sym == SDLK_F12) {
        if (!key.repeat) video_.writeScreenshot(options_.screenshotDir, now());
        return false;
    }
    const char* name = keyName(sym, mod);
    if (!name) return false;
    if (windowKey(namedKey(name), key.repeat != 0)) return false;
    keys.keyPressed(namedKey(name));
    return true;
}

bool SdlHost::windowKey(const std::string& key, bool repeat) {
    const auto bound = [&](const std::vector<std::string>& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    if (bound(options_.fullscreenKeys)) {
        if (!repeat) video_.toggleFullscreen(now());
    } else if (bound(options_.muteKeys)) {
        if (!repeat) toggleMute();
    } else if (bound(options_.screenshotKeys)) {
        if (!repeat) video_.writeScreenshot(options_.screenshotDir, now());
    } else {
        return false;
    }
    return true;
}

void SdlHost::toggleMute() {
    muted_ = !muted_;
    audio_.setVolume(muted_ ? 0 : options_.volume);
}

}  // namespace

std::unique_ptr<Host> openSdlHost(const SdlOptions& options, std::string& error) {
    auto host = std::make_unique<SdlHost>(options);
    if (!host->open(error)) return nullptr;
    return host;
}

}  // namespace vt3

#if defined(__SANITIZE_ADDRESS__)
// SDL's D-Bus connection (screensaver, input methods) leaves a buffer of
// libdbus behind when there is no session bus; not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
