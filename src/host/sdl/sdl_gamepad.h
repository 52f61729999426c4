// The game controllers plugged in, opened at the start and whenever one is
// plugged in, closed when it is pulled out; their buttons and left stick
// type keys (host/gamepad_map.h).
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "host/gamepad_map.h"
#include "host/host.h"
#include "host/sdl/sdl_owners.h"

namespace vt3::sdl {

class Gamepads {
public:
    // Opens the controllers already plugged in. Without controller support
    // in SDL there are none, and nothing else changes.
    void open();
    // A controller's event: true when it typed a key into `keys`.
    bool handleEvent(const SDL_Event& event, KeySink& keys);
    // The buttons type the practice aids' keys too (padButtonKey).
    void setPractice(bool practice) { practice_ = practice; }
    // What a button types in place of its own key (SdlOptions::padKey).
    void setPadKey(std::function<std::string(PadButton)> padKey) { padKey_ = std::move(padKey); }
    bool isOpen(SDL_JoystickID id) const { return pads_.count(id) != 0; }

private:
    void add(int deviceIndex);

    struct Pad {
        GameControllerPtr controller;
        PadStick stick;
    };
    // Made before the controllers, gone after them.
    Subsystem system_;
    bool practice_ = false;
    std::function<std::string(PadButton)> padKey_;
    std::map<SDL_JoystickID, Pad> pads_;  // by SDL's instance id
};

}  // namespace vt3::sdl
