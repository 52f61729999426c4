// Owners of SDL's resources, so that the desktop host's parts release them
// in the reverse order of making them without a hand-written destructor.
#pragma once

#include <SDL.h>

#include <memory>

namespace vt3::sdl {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct GameControllerDeleter {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using GameControllerPtr = std::unique_ptr<SDL_GameController, GameControllerDeleter>;

// An initialised part of SDL (video, audio), shut down when it goes.
class Subsystem {
public:
    Subsystem() = default;
    explicit Subsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~Subsystem() { reset(); }
    Subsystem(Subsystem&& other) noexcept : flags_(other.flags_) { other.flags_ = 0; }
    Subsystem& operator=(Subsystem&& other) noexcept {
        if (this != &other) {
            reset();
            flags_ = other.flags_;
            other.flags_ = 0;
        }
        return *this;
    }
    explicit operator bool() const { return flags_ != 0; }
    void reset() {
        if (flags_) SDL_QuitSubSystem(flags_);
        flags_ = 0;
    }

private:
    Uint32 flags_ = 0;
};

// An open audio device, closed when it goes (which waits for its callback).
class AudioDevice {
public:
    AudioDevice() = default;
    explicit AudioDevice(SDL_AudioDeviceID id) : id_(id) {}
    ~AudioDevice() { reset(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    AudioDevice& operator=(AudioDevice&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    explicit operator bool() const { return id_ != 0; }
    SDL_AudioDeviceID id() const { return id_; }
    void reset() {
        if (id_) SDL_CloseAudioDevice(id_);
        id_ = 0;
    }

private:
    SDL_AudioDeviceID id_ = 0;
};

// SDL as a whole: SDL_Quit when the last part has gone.
struct Library {
    Library() = default;
    ~Library() { SDL_Quit(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

}  // namespace vt3::sdl
