// The scripted controller of the window's tests.
#include "host/sdl/sdl_virtual_pad.h"

#ifdef VT3_TEST_HOOKS

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vt3::sdl {

// Turns a text script into steps and plays them on a virtual SDL controller. Loading stops at the
// first bad line, so playback only meets step words it knows. Each run call hands the current step
// to take and moves on until one is unfinished, so nothing here blocks and the host must keep
// calling. The step index, the started flag and the deadline carry progress between calls. An
// attach step opens the joystick that press and stick steps then drive.
bool VirtualPad::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the controller script " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and the whole line is kept. A blank or comment-only line
        // yields no word and is skipped, yet still counts in the line number.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Step step;
        if (!(words >> step.what)) continue;
        bool ok = true;
        if (step.what == "press") {
            ok = static_cast<bool>(words >> step.text) &&
                 SDL_GameControllerGetButtonFromString(step.text.c_str()) !=
                     SDL_CONTROLLER_BUTTON_INVALID;
        } else if (step.what == "stick") {
            ok = static_cast<bool>(words >> step.a >> step.b);
        } else if (step.what == "wait") {
            ok = static_cast<bool>(words >> step.a);
        } else if (step.what == "caption") {
            // A bare "caption" leaves the text empty and is still valid: it waits for an empty
            // caption.
            std::getline(words >> std::ws, step.text);
            while (!step.text.empty() && step.text.back() == ' ') step.text.pop_back();
        } else {
            ok = step.what == "attach" || step.what == "detach";
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": not a step: " + line;
            return false;
        }
        steps_.push_back(step);
    }
    return true;
}

VirtualPad::~VirtualPad() { unplug(); }

void VirtualPad::unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Detaching takes a device index, which can shift as devices come and go, so the index is
    // looked up again from the instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
}

bool VirtualPad::run(double now, const std::string& caption, const Gamepads& pads) {
    while (next_ < steps_.size() && take(steps_[next_], now, caption, pads)) {
        // What the script got through, for the test to follow.
        const Step& step = steps_[next_];
        std::fprintf(stderr, "controller: %s%s%s\n", step.what.c_str(),
                     step.text.empty() ? "" : " ", step.text.c_str());
        ++next_;
        // Cleared so that the next step, perhaps taken in this same call, does its starting work.
        started_ = false;
        if (next_ == steps_.size()) std::fprintf(stderr, "controller: the script is over\n");
    }
    return next_ < steps_.size();
}

// Takes a step, or goes on with it; true when it is done.
bool VirtualPad::take(const Step& step, double now, const std::string& caption,
                      const Gamepads& pads) {
    const bool starting = !started_;
    started_ = true;
    if (step.what == "attach") {
        if (starting) {
            const int index =
                SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
            joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
            if (!joystick_) {
                SDL_Log("the virtual controller: %s", SDL_GetError());
                std::abort();
            }
            id_ = SDL_JoystickInstanceID(joystick_);
        }
        return pads.isOpen(id_);
    }
    if (step.what == "detach") {
        if (starting) unplug();
        // The id outlives unplug, so later calls can still ask whether the host has closed it.
        return !pads.isOpen(id_);
    }
    if (step.what == "press") {
        const auto button = SDL_GameControllerGetButtonFromString(step.text.c_str());
        if (starting) {
            // Held long enough for SDL to see it, whatever the host is doing.
            SDL_JoystickSetVirtualButton(joystick_, button, 1);
            // Pressed at 2.0, the button is released by the first call at 2.1 or later.
            until_ = now + 0.1;
            return false;
        }
        if (now < until_) return false;
        SDL_JoystickSetVirtualButton(joystick_, button, 0);
        return true;
    }
    if (step.what == "stick") {
        auto axis = [](double percent) {
            // 50 gives 16383; 150 would give 49150 and is clamped to 32767, keeping the cast in
            // range.
            return static_cast<Sint16>(std::clamp(percent * 32767 / 100, -32768.0, 32767.0));
        };
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, axis(step.a));
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, axis(step.b));
        return true;
    }
    if (step.what == "wait") {
        // Set once, since resetting it on each call would push the deadline ahead forever.
        if (starting) until_ = now + step.a;
        return now >= until_;
    }
    return caption == step.text;  // caption
}

}  // namespace vt3::sdl

#endif
