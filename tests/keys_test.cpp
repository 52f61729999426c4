// The keyboard's key strings: the named keys every host maps its own keys
// to, typed characters, and the headless script's key names on top.
#include "host/keys.h"

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"

namespace vt3 {
namespace {

TEST(Keys, NamedKeysGiveCodeZeroAndTheirScanCodeOrTheirControlCharacter) {
    struct Case {
        const char* name;
        int scanCode;  // of an extended key; 0 for the others
        const char* control = "";
    };
    const Case cases[] = {
        {"up", 72},
        {"down", 80},
        {"left", 75},
        {"right", 77},
        {"home", 71},
        {"end", 79},
        {"pgup", 73},
        {"pgdn", 81},
        {"ins", 82},
        {"del", 83},
        {"f1", 59},
        {"f2", 60},
        {"f3", 61},
        {"f4", 62},
        {"f5", 63},
        {"f6", 64},
        {"f7", 65},
        {"f8", 66},
        {"f9", 67},
        {"f10", 68},
        {"esc", 0, "\x1b"},
        {"enter", 0, "\r"},
        {"backspace", 0, "\b"},
        {"tab", 0, "\t"},
        {"space", 0, " "},
    };
    for (const Case& c : cases) {
        const std::string want =
            c.scanCode ? std::string{'\0', static_cast<char>(c.scanCode)} : std::string(c.control);
        EXPECT_EQ(namedKey(c.name), want) << c.name;
    }
    for (const char* unknown : {"", "Up", "F1", "f11", "f0", "escape", "a", "code:65"})
        EXPECT_EQ(namedKey(unknown), "") << unknown;
}

TEST(Keys, TypedCharactersAreTheirCodePage437Codes) {
    struct Case {
        char32_t typed;
        std::string key;
    };
    const Case cases[] = {
        {U'a', "a"},
        {U'Z', "Z"},
        {U' ', " "},
        {U'~', "~"},
        {U'é', "\x82"},
        {U'ö', "\x94"},
        {U'█', "\xdb"},
        {U'\r', ""},
        {U'\x1b', ""},
        {U'\x7f', "\x7f"},
        {U'☺', ""},  // code 1: a control code's glyph, not a key
                     // of its own
        {U'€', ""},  // not in the code page
    };
    for (const Case& c : cases) EXPECT_EQ(typedKey(c.typed), c.key) << std::uint32_t(c.typed);
}

TEST(Keys, TheScriptNamesAKeyByNameByCodeOrAsItsCharacter) {
    EXPECT_EQ(HeadlessHost::keyString("f10"), namedKey("f10"));
    EXPECT_EQ(HeadlessHost::keyString("code:65"), "A");
    EXPECT_EQ(HeadlessHost::keyString("code:0"), std::string(1, '\0'));
    EXPECT_EQ(HeadlessHost::keyString("code:255"), "\xff");
    EXPECT_EQ(HeadlessHost::keyString("é"), "\x82");
    EXPECT_EQ(HeadlessHost::keyString("m"), "m");
    for (const char* bad : {"code:256", "code:", "code:x", "code:1000", "ab", " ", "€"})
        EXPECT_EQ(HeadlessHost::keyString(bad), "") << bad;
}

}  // namespace
}  // namespace vt3
