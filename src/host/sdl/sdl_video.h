// The desktop host's window: the PC's picture at 4:3 with sharp pixels,
// letterboxed, shown when it changed and at most once per display refresh;
// fullscreen and the screenshot key.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_owners.h"

namespace vt3::sdl {

class Video {
public:
    // Opens the window (SDL's video must be up). False, with `error` set,
    // when there is none.
    bool open(bool fullscreen, std::string& error);
    void attach(PcView& pc) { pc_ = &pc; }
    // How the picture is shown (SdlOptions::view).
    void setView(std::function<void(Picture&)> view) { view_ = std::move(view); }

    // The picture changed: show it when the next frame is due.
    void invalidate() { framePending_ = true; }
    // Shows the picture if it is due at host time t; true when it did.
    bool showIfDue(double t);
    // When the window next wants showing (a frame due, the cursor's blink).
    double nextShow() const;
    bool framePending() const { return framePending_; }
    long framesShown() const { return framesShown_; }

    void windowEvent(const SDL_WindowEvent& event);
    // Alt+Enter or F11 at host time t. The window changes at once when it
    // has not changed lately, else once the toggles stop coming: changing
    // it can keep SDL waiting for the window manager (a tenth of a second
    // when there is none), and a storm of toggles must not stall the game.
    void toggleFullscreen(double t);
    // The title: the game's name, then `caption` if there is one.
    void setCaption(const std::string& caption);
    // F12: the picture as it shows at host time t, as a PNG in `dir`.
    void writeScreenshot(const std::filesystem::path& dir, double t) const;

private:
    void show(double t);
    void updateRefreshRate();
    // The part of the window surface that the window really shows.
    SDL_Rect visibleArea(const SDL_Surface& window) const;

    // The picture as the window shows it.
    Picture shownPicture(double t) const;

    std::string caption_;
    PcView* pc_ = nullptr;
    std::function<void(Picture&)> view_;
    WindowPtr window_;
    // Scratch kept between frames.
    SurfacePtr scaled_;     // the whole-number nearest-neighbour upscale
    SurfacePtr stretched_;  // only when the window is not 32-bit
    Uint32 lutFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    std::array<Uint32, 256> lut_{};
    std::vector<Uint32> row_;

    double refreshRate_ = 60;
    bool framePending_ = true;  // the window shows nothing yet
    double lastShown_ = -1e9;
    long framesShown_ = 0;
    // When the shown picture changes by itself (the cursor's blink).
    double pictureChangesAt_ = std::numeric_limits<double>::infinity();

    // Fullscreen as asked for, and when it was last asked for and last set.
    void applyFullscreen(double t);
    bool wantFullscreen_ = false;
    double toggledAt_ = -1e9;
    double fullscreenSetAt_ = -1e9;
};

}  // namespace vt3::sdl
