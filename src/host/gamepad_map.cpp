// The controller's buttons and left stick as keys.
#include "host/gamepad_map.h"

#include <cstdlib>
#include <string_view>

#include "host/keys.h"

namespace vt3 {

namespace {

struct ButtonKey {
    PadButton button;
    std::string_view key;  // a name of namedKey, or the character typed
};
constexpr ButtonKey buttonKeys[] = {
    {PadButton::DpadUp, "up"},
    {PadButton::DpadDown, "down"},
    {PadButton::DpadLeft, "left"},
    {PadButton::DpadRight, "right"},
    {PadButton::A, "enter"},
    {PadButton::B, "esc"},
    {PadButton::Back, "esc"},
    {PadButton::Start, "s"},
    {PadButton::Y, "i"},
    {PadButton::X, "space"},
    {PadButton::LeftShoulder, "-"},
    {PadButton::RightShoulder, "+"},
};

std::string keyOf(std::string_view name) {
    const std::string named = namedKey(name);
    return named.empty() ? std::string(name) : named;
}

}  // namespace

constexpr ButtonKey practiceKeys[] = {
    {PadButton::X, "r"},
    {PadButton::LeftShoulder, "u"},
    {PadButton::RightShoulder, "h"},
};

std::string padButtonKey(PadButton button, bool practice) {
    if (practice) {
        for (const ButtonKey& b : practiceKeys)
            if (b.button == button) return keyOf(b.key);
    }
    for (const ButtonKey& b : buttonKeys)
        if (b.button == button) return keyOf(b.key);
    return {};
}

std::string PadStick::move(int x, int y, bool xMoved) {
    x_ = x;
    y_ = y;
    // Percent of full scale, in whole units: |v| * 100 against percent * 32767.
    auto beyond = [](int v, int percent) {
        return std::abs(static_cast<long>(v)) * 100 > static_cast<long>(percent) * fullScale;
    };
    if (pushed_) {
        if (!beyond(x_, releasePercent) && !beyond(y_, releasePercent)) pushed_ = false;
        return {};
    }
    // Only the axis that moved can have come past the dead zone; the other
    // is inside it, or the push would have counted already.
    const int along = xMoved ? x_ : y_;
    if (!beyond(along, pressPercent)) return {};
    pushed_ = true;
    if (xMoved) return keyOf(along < 0 ? "left" : "right");
    return keyOf(along < 0 ? "up" : "down");
}

}  // namespace vt3
