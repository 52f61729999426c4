// The window on a plain SDL surface: palette lookup, a whole-number
// nearest-neighbour upscale, then a smooth stretch into the letterbox.
#include "host/sdl/sdl_video.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "host/letterbox.h"
#include "host/png.h"
#include "pc/palette.h"

namespace vt3::sdl {

namespace {

constexpr const char* windowTitle = "Vask Trolmy 3";
constexpr int initialWidth = 960;
constexpr int initialHeight = 720;

// `surface`, made anew unless it already has this size and format.
bool ensureSurface(SurfacePtr& surface, int w, int h, Uint32 format) {
    if (surface && surface->w == w && surface->h == h && surface->format->format == format)
        return true;
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    return surface != nullptr;
}

}  // namespace

bool Video::open(bool fullscreen, std::string& error) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_.reset(SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   initialWidth, initialHeight, flags));
    if (!window_) {
        error = std::string("no display: cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 320, 240);
    wantFullscreen_ = fullscreen;
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    updateRefreshRate();
    return true;
}

void Video::updateRefreshRate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    else
        refreshRate_ = 60;
}

void Video::windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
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
}

void Video::setCaption(const std::string& caption) {
    if (!window_ || caption == caption_) return;
    caption_ = caption;
    const std::string title =
        caption.empty() ? std::string(windowTitle) : std::string(windowTitle) + " - " + caption;
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

namespace {

// Toggles closer together than this are a storm: the window follows the
// last of them once they stop.
constexpr double fullscreenSettleSeconds = 0.25;

bool isFullscreen(SDL_Window* window) {
    return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
}

}  // namespace

void Video::toggleFullscreen(double t) {
    wantFullscreen_ = !wantFullscreen_;
    toggledAt_ = t;
    if (t - fullscreenSetAt_ >= fullscreenSettleSeconds) applyFullscreen(t);
}

void Video::applyFullscreen(double t) {
    fullscreenSetAt_ = t;
    if (wantFullscreen_ == isFullscreen(window_.get())) return;
    SDL_SetWindowFullscreen(window_.get(), wantFullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(wantFullscreen_ ? SDL_DISABLE : SDL_ENABLE);
#ifdef VT3_TEST_HOOKS
    std::cerr << "vt3: fullscreen " << (wantFullscreen_ ? "on" : "off") << std::endl;
#endif
    framePending_ = true;
}

Picture Video::shownPicture(double t) const { return pc_->viewedPicture(t, view_); }

void Video::writeScreenshot(const std::filesystem::path& dir, double t) const {
    if (!pc_) return;
    try {
        const Picture picture = shownPicture(t);
        const std::time_t seconds = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&seconds));
        std::filesystem::create_directories(dir);
        auto path = dir / ("vt3-" + std::string(stamp) + ".png");
        for (int n = 2; !writeNewPng(path, picture); ++n) {  // two shots in one second
            if (n > 1000) throw std::runtime_error("no free name in " + dir.string());
            path = dir / ("vt3-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
        }
        std::cerr << "vt3: screenshot " << path.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vt3: cannot write a screenshot: " << e.what() << "\n";
    }
}

double Video::nextShow() const {
    double frame =
        framePending_ ? lastShown_ + 1.0 / refreshRate_ : std::numeric_limits<double>::infinity();
    // A toggle held back by a storm is due once the storm is over.
    if (wantFullscreen_ != isFullscreen(window_.get()))
        frame = std::min(frame, toggledAt_ + fullscreenSettleSeconds);
    // A change of the picture that comes before the display's next refresh
    // is shown at that refresh: never a time already past, which would be a
    // sleep without end.
    return std::max(std::min(frame, pictureChangesAt_), lastShown_ + 1.0 / refreshRate_);
}

bool Video::showIfDue(double t) {
    if (wantFullscreen_ != isFullscreen(window_.get()) && t >= toggledAt_ + fullscreenSettleSeconds)
        applyFullscreen(t);
    if (t >= pictureChangesAt_) framePending_ = true;
    if (!framePending_ || t < lastShown_ + 1.0 / refreshRate_) return false;
    show(t);
    return true;
}

// SDL takes a window that has asked for fullscreen to be as large as the
// display before the window manager has granted it, and keeps thinking so
// when none ever does (none runs, or it has no fullscreen): the surface is
// then larger than the window, which shows only its top left. The X server
// knows the window's real size.
SDL_Rect Video::visibleArea(const SDL_Surface& window) const {
    SDL_Rect area{0, 0, window.w, window.h};
#if defined(SDL_VIDEO_DRIVER_X11) && defined(VT3_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes attributes;
    if (SDL_GetWindowWMInfo(window_.get(), &info) && info.subsystem == SDL_SYSWM_X11 &&
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
        area.w = std::min(area.w, attributes.width);
        area.h = std::min(area.h, attributes.height);
    }
#endif
    return area;
}

void Video::show(double t) {
    framePending_ = false;
    lastShown_ = t;
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    if (!window) return;

    // The largest 4:3 rectangle in the window, centred; the rest is black.
    const SDL_Rect area = visibleArea(*window);
    const Rect box = letterbox(area.w, area.h);
    const SDL_Rect dst{area.x + box.x, area.y + box.y, box.w, box.h};
    const SDL_Rect bars[4] = {
        {0, 0, window->w, dst.y},
        {0, dst.y + dst.h, window->w, window->h - dst.y - dst.h},
        {0, dst.y, dst.x, dst.h},
        {dst.x + dst.w, dst.y, window->w - dst.x - dst.w, dst.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(window, &bar, SDL_MapRGB(window->format, 0, 0, 0));

    if (pc_ && dst.w > 0 && dst.h > 0) {
        const Picture picture = shownPicture(t);
        pictureChangesAt_ = pc_->nextPictureChange(t);
        const int w = picture.width;
        const int h = picture.height;

        // Sharp pixels first: the smallest whole factor per axis that reaches
        // the target, then a smooth stretch down to it.
        const int fx = wholeScale(w, dst.w);
        const int fy = wholeScale(h, dst.h);
        const Uint32 format = window->format->BytesPerPixel == 4 ? window->format->format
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
            target = stretched_.get();
            targetRect = {0, 0, dst.w, dst.h};
        }
        if (scaled_->w == targetRect.w && scaled_->h == targetRect.h)
            SDL_BlitSurface(scaled_.get(), nullptr, target, &targetRect);
        else if (SDL_SoftStretchLinear(scaled_.get(), nullptr, target, &targetRect) != 0)
            SDL_BlitScaled(scaled_.get(), nullptr, target, &targetRect);
        if (target != window) {
            SDL_Rect at = dst;
            SDL_BlitSurface(stretched_.get(), nullptr, window, &at);
        }
    }
    SDL_UpdateWindowSurface(window_.get());
    ++framesShown_;
}

}  // namespace vt3::sdl
