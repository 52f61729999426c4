// For the window's tests only (built with VT3_TEST_HOOKS): a controller
// that SDL makes up, plugged in, pressed and pulled out by a script, so that
// the controller code is tested without a controller.
//
// The script, one step a line ('#' starts a comment):
//   attach          plug a controller in; done once the host has opened it
//   detach          pull it out; done once the host has closed it
//   press BUTTON    press and release a button, by SDL's name (a, start, dpdown)
//   stick X Y       move the left stick to X, Y percent of full scale
//   wait SECONDS    do nothing for a while
//   caption [TEXT]  wait until the window's title says TEXT after the game's name
// Each step taken is told on stderr ("controller: press start"), and the
// end of the script ("controller: the script is over").
#pragma once

#ifdef VT3_TEST_HOOKS

#include <SDL.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_gamepad.h"

namespace vt3::sdl {

class VirtualPad {
public:
    // Reads the script; false and `error` when it cannot.
    bool load(const std::string& path, std::string& error);
    ~VirtualPad();
    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Takes the steps that can be taken now; false once the script is over.
    bool run(double now, const std::string& caption, const Gamepads& pads);

private:
    struct Step {
        std::string what;
        std::string text;  // the caption, the button
        double a = 0, b = 0;
    };
    bool take(const Step& step, double now, const std::string& caption, const Gamepads& pads);
    void unplug();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool started_ = false;  // the current step has begun
    double until_ = 0;      // the end of a wait, the release of a press
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

}  // namespace vt3::sdl

#endif
