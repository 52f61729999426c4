// The game controllers: SDL's controller events as keys.
#include "host/sdl/sdl_gamepad.h"

#include <string>
#include <utility>

namespace vt3::sdl {

namespace {

// Buttons with no case here become Other rather than being dropped, so handleEvent still looks up
// a key for them.
PadButton padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Other;
    }
}

}  // namespace

// If the subsystem fails to start, system_ stays empty and handleEvent turns every event away.
void Gamepads::open() {
    system_ = Subsystem(SDL_INIT_GAMECONTROLLER);
    if (!system_) return;
    // SDL also announces these with a device-added event; add() takes
    // each once.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) add(i);
}

// Takes SDL's device index, which can shift as controllers come and go, so the pad is filed under
// its instance id, which stays the same while it is plugged in.
void Gamepads::add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Checked before opening: a second open would only raise SDL's reference count, and storing
    // the pad again would replace its stick's state.
    if (isOpen(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    GameControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
    if (!controller) return;
    const SDL_JoystickID id =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
    pads_[id] = Pad{std::move(controller), PadStick{}};
}

bool Gamepads::handleEvent(const SDL_Event& event, KeySink& keys) {
    if (!system_) return false;
    std::string key;
    switch (event.type) {
        // `which` is a device index in this event but an instance id in the others, so only this
        // one goes through add().
        case SDL_CONTROLLERDEVICEADDED: add(event.cdevice.which); return false;
        // Erasing the entry closes the controller through its deleter; an id that was never opened
        // erases nothing.
        case SDL_CONTROLLERDEVICEREMOVED: pads_.erase(event.cdevice.which); return false;
        case SDL_CONTROLLERBUTTONDOWN:
            if (!isOpen(event.cbutton.which)) return false;
            // An unset padKey_ would throw if called; an empty answer from it falls through to the
            // button's own key.
            if (padKey_) key = padKey_(padButton(event.cbutton.button));
            if (key.empty()) key = padButtonKey(padButton(event.cbutton.button), practice_);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const auto pad = pads_.find(event.caxis.which);
            if (pad == pads_.end()) return false;
            // Each pad keeps its own stick state, so two controllers don't disturb each other.
            // Other axes leave the key empty and type nothing.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                key = pad->second.stick.moveX(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                key = pad->second.stick.moveY(event.caxis.value);
            break;
        }
        default: return false;
    }
    if (key.empty()) return false;
    keys.keyPressed(key);
    return true;
}

}  // namespace vt3::sdl
