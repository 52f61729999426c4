// A game controller's buttons and left stick as the keys of host/keys.h,
// without the controller library: the desktop host turns its controller
// events into these calls.
#pragma once

#include <string>

namespace vt3 {

// The buttons a standard controller has, in the usual layout (A at the
// bottom of the right-hand four, B at their right).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Other,
};

// The key string a button's press types: the arrows on the D-pad, Enter on
// A, Esc on B and Back, S (start a game) on Start, I (the instructions) on
// Y, Space (pause a watched replay) on X, - and + (a watched replay slower,
// faster) on the shoulders. "" for a button that types nothing.
// With `practice` the aids take the buttons a watched replay uses: R
// (restart) on X, U (undo) on the left shoulder, H (hint) on the right.
std::string padButtonKey(PadButton button, bool practice = false);

// The left stick as the arrow keys: one key per push. A push counts once
// the stick is pushed past pressPercent of full scale along its stronger
// axis; the next push counts only after the stick has come back inside
// releasePercent on both axes, so that a stick held out, or wobbling at the
// edge of the zone, types one key.
class PadStick {
public:
    static constexpr int fullScale = 32767;
    static constexpr int pressPercent = 50;
    static constexpr int releasePercent = 25;

    // A new position on one axis (x: left negative; y: up negative), from
    // -32768 to 32767. Returns the key string the move types, or "".
    std::string moveX(int value) { return move(value, y_, true); }
    std::string moveY(int value) { return move(x_, value, false); }

private:
    std::string move(int x, int y, bool xMoved);

    int x_ = 0;
    int y_ = 0;
    bool pushed_ = false;
};

}  // namespace vt3
