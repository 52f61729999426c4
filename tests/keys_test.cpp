// The keyboard's key strings: the named keys every host maps its own keys
// to, typed characters, and the key names of scripts and replays on top.
#include "host/keys.h"

#include <gtest/gtest.h>

#include <vector>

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

// Scripts and replays name keys alike.
TEST(Keys, AKeyIsNamedByNameByCodeOrAsItsCharacter) {
    struct Case {
        const char* name;
        std::string key;
    };
    const Case cases[] = {
        {"f10", namedKey("f10")},
        {"space", " "},
        {"code:65", "A"},
        {"code:0", std::string(1, '\0')},
        {"code:007", "\x07"},
        {"code:255", "\xff"},
        {"é", "\x82"},
        {"m", "m"},
        {"~", "~"},
    };
    for (const Case& c : cases) EXPECT_EQ(keyOfName(c.name), c.key) << c.name;
    for (const char* bad :
         {"", "code:256", "code:", "code:x", "code:1000", "code:-1", "code:+1", "ab", " ", "€"})
        EXPECT_EQ(keyOfName(bad), "") << bad;
}

TEST(Keys, EveryOneByteKeyAndNamedKeyHasANameThatGivesItBack) {
    std::vector<std::string> keys;
    for (int code = 0; code < 256; ++code) keys.emplace_back(1, static_cast<char>(code));
    for (const char* name : {"up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins",
                             "del", "f1", "f5", "f10"})
        keys.push_back(namedKey(name));
    for (const std::string& key : keys) {
        const std::string name = nameOfKey(key);
        ASSERT_FALSE(name.empty()) << int(static_cast<unsigned char>(key[0]));
        // A name is one word of a line: no blanks, no control characters.
        for (const char c : name) EXPECT_GT(static_cast<unsigned char>(c), 32) << name;
        EXPECT_EQ(keyOfName(name), key) << name;
    }
    EXPECT_EQ(nameOfKey("\r"), "enter");
    EXPECT_EQ(nameOfKey("a"), "a");
    EXPECT_EQ(nameOfKey("\x82"), "code:130");
    // More than one key.
    EXPECT_EQ(nameOfKey("ab"), "");
    EXPECT_EQ(nameOfKey(""), "");
}

}  // namespace
}  // namespace vt3
