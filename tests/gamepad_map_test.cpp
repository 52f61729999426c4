// A game controller's buttons and left stick as keys: which button types
// what, and the stick's one key per push.
#include "host/gamepad_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keys.h"

namespace vt3 {
namespace {

TEST(GamepadMap, ButtonsTypeTheKeysTheScreensRead) {
    struct Case {
        PadButton button;
        std::string key;
    };
    const Case cases[] = {
        {PadButton::DpadUp, namedKey("up")},
        {PadButton::DpadDown, namedKey("down")},
        {PadButton::DpadLeft, namedKey("left")},
        {PadButton::DpadRight, namedKey("right")},
        {PadButton::A, "\r"},
        {PadButton::B, "\x1b"},
        {PadButton::Back, "\x1b"},
        {PadButton::Start, "s"},
        {PadButton::Y, "i"},
        {PadButton::X, " "},
        {PadButton::LeftShoulder, "-"},
        {PadButton::RightShoulder, "+"},
        // Nothing on these: the guide button belongs to the system, and a
        // stick pressed in is too easily pressed by accident.
        {PadButton::Guide, ""},
        {PadButton::LeftStick, ""},
        {PadButton::RightStick, ""},
        {PadButton::Other, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(padButtonKey(c.button), c.key) << "button " << static_cast<int>(c.button);
    // With practice, the aids on the buttons a watched replay uses; the
    // others type what they always did.
    const Case practiceCases[] = {
        {PadButton::X, "r"},
        {PadButton::LeftShoulder, "u"},
        {PadButton::RightShoulder, "h"},
        {PadButton::A, "\r"},
        {PadButton::B, "\x1b"},
        {PadButton::Start, "s"},
        {PadButton::Y, "i"},
        {PadButton::DpadDown, namedKey("down")},
        {PadButton::Guide, ""},
    };
    for (const Case& c : practiceCases)
        EXPECT_EQ(padButtonKey(c.button, true), c.key) << "button " << static_cast<int>(c.button);
    // The arrows are the extended keys, not letters.
    EXPECT_EQ(namedKey("up"), std::string(1, '\0') + "H");
}

// A stick's moves: 'x' or 'y', the new position, and the key typed.
struct Move {
    char axis;
    int value;
    std::string key;
};

// Starts with a fresh stick, so no case inherits a held push from another. The wanted keys are
// appended to expected in step with the moves, so comparing the two lists checks the key and the
// move it came at.
std::vector<std::string> typed(const std::vector<Move>& moves, std::vector<std::string>& expected) {
    PadStick stick;
    std::vector<std::string> keys;
    for (const Move& m : moves) {
        keys.push_back(m.axis == 'x' ? stick.moveX(m.value) : stick.moveY(m.value));
        expected.push_back(m.key);
    }
    return keys;
}

TEST(GamepadMap, TheStickTypesOneArrowPerPush) {
    const std::string up = namedKey("up"), down = namedKey("down");
    const std::string left = namedKey("left"), right = namedKey("right");
    struct Case {
        const char* what;
        std::vector<Move> moves;
    };
    // A push starts at 16384 from the middle and ends only when both axes are within 8191, so 8192
    // still counts as held. In between nothing is typed: 20000, 10000, 20000 gives one key, while
    // 20000, 8191, 20000 gives two. A jump from 32767 to -32768 never passes the middle, so the
    // left arrow has to wait for the next push. Negative y is up.
    const Case cases[] = {
        {"each direction, back to the middle between",
         {{'x', 32767, right},
          {'x', 0, ""},
          {'x', -32768, left},
          {'x', 0, ""},
          {'y', -32768, up},
          {'y', 0, ""},
          {'y', 32767, down},
          {'y', 0, ""}}},
        {"inside the dead zone nothing, just past it a push",
         {{'x', 16383, ""}, {'x', -16383, ""}, {'y', 16383, ""}, {'x', 16384, right}}},
        {"held out, the stick types once",
         {{'x', 20000, right}, {'x', 32767, ""}, {'x', 25000, ""}, {'x', 32767, ""}}},
        {"wobbling between the zones types no second key",
         {{'x', 20000, right}, {'x', 10000, ""}, {'x', 20000, ""}, {'x', 8192, ""}}},
        {"back inside the release zone, the next push types",
         {{'x', 20000, right}, {'x', 8191, ""}, {'x', 20000, right}}},
        {"flipped across the middle without stopping types once",
         {{'x', 32767, right}, {'x', -32768, ""}, {'x', 0, ""}, {'x', -32768, left}}},
        {"the release zone holds for both axes",
         {{'x', 32767, right},
          {'y', 20000, ""},
          {'x', 0, ""},
          {'y', 9000, ""},
          {'y', 0, ""},
          {'y', 32767, down}}},
        {"a diagonal push types one arrow, the first axis past the dead zone",
         {{'y', 12000, ""},
          {'x', 30000, right},
          {'y', 31000, ""},
          {'x', 0, ""},
          {'y', 0, ""},
          {'x', -12000, ""},
          {'y', -18000, up}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        EXPECT_EQ(typed(c.moves, expected), expected) << c.what;
    }
}

}  // namespace
}  // namespace vt3
