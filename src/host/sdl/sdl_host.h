// The desktop host: an SDL2 window showing the PC's picture at 4:3 with sharp
// pixels, keys from the keyboard, and the speaker on the audio device.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/gamepad_map.h"
#include "host/host.h"

namespace vt3 {

struct SdlOptions {
    bool fullscreen = false;
    std::filesystem::path screenshotDir;  // where F12 writes its PNG files
    bool exitAfterFirstFrame = false;     // end once the first key wait's picture is up
    double volume = 1;                    // the speaker's, 0 to 1; F9 mutes it
    // What the window's title says after the game's name, asked whenever
    // the picture changes ("" for nothing); the host knows nothing of it.
    std::function<std::string()> caption;
    // A view of the port (high contrast): how the window shows the PC's
    // picture, and what its screenshots hold; the PC's own picture when
    // unset. The PC's picture itself never changes.
    std::function<void(Picture&)> view;
    // The controller's buttons type the practice aids' keys too.
    bool practice = false;
    // What a controller's button types in place of its own key
    // (padButtonKey); "" for its own. The host knows nothing of why.
    std::function<std::string(PadButton)> padKey;
    // More keys (key strings of host/keys.h) for the window's own actions,
    // besides Alt+Enter and F11, F9 and F12; they then never reach the game.
    std::vector<std::string> fullscreenKeys, muteKeys, screenshotKeys;
};

// Opens the window and the audio device (running silent, with a notice on
// stderr, when there is no audio device). Returns nullptr and sets `error`
// when there is no display.
std::unique_ptr<Host> openSdlHost(const SdlOptions& options, std::string& error);

}  // namespace vt3
