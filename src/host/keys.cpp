// The table of the keys that type no character.
#include "host/keys.h"

#include <array>
#include <utility>

#include "pc/cp437.h"

namespace vt3 {

namespace {

// The zero byte is made by count because a literal "\0" would give an empty string, leaving only
// the letter: "up" must be the two bytes 0 and 'H'.
std::string extended(char scanLetter) { return std::string(1, '\0') + scanLetter; }

// Built on the first call and searched in both directions. No name and no key string occurs twice,
// so each lookup undoes the other.
const std::array<std::pair<std::string_view, std::string>, 25>& keyTable() {
    static const std::array<std::pair<std::string_view, std::string>, 25> table = {{
        {"up", extended('H')},    {"down", extended('P')}, {"left", extended('K')},
        {"right", extended('M')}, {"home", extended('G')}, {"end", extended('O')},
        {"pgup", extended('I')},  {"pgdn", extended('Q')}, {"ins", extended('R')},
        {"del", extended('S')},   {"f1", extended(';')},   {"f2", extended('<')},
        {"f3", extended('=')},    {"f4", extended('>')},   {"f5", extended('?')},
        {"f6", extended('@')},    {"f7", extended('A')},   {"f8", extended('B')},
        {"f9", extended('C')},    {"f10", extended('D')},  {"esc", "\x1b"},
        {"enter", "\r"},          {"backspace", "\b"},     {"tab", "\t"},
        {"space", " "},
    }};
    return table;
}

}  // namespace

std::string namedKey(std::string_view name) {
    for (const auto& [known, key] : keyTable())
        if (known == name) return key;
    return {};
}

std::string keyNameOf(std::string_view key) {
    for (const auto& [name, known] : keyTable())
        if (known == key) return std::string(name);
    return {};
}

std::string typedKey(char32_t c) {
    const int code = unicodeToCp437(c);
    return code >= 0x20 ? std::string(1, static_cast<char>(code)) : std::string();
}

std::string keyOfName(std::string_view name) {
    if (std::string named = namedKey(name); !named.empty()) return named;
    if (name.substr(0, 5) == "code:" && name.size() > 5) {
        const std::string_view digits = name.substr(5);
        // Three digits at most keep the sum below 1000, so it cannot overflow; "code:065" and
        // "code:65" both give 'A'.
        if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return {};
        int code = 0;
        for (const char d : digits) code = code * 10 + (d - '0');
        return code <= 255 ? std::string(1, static_cast<char>(code)) : std::string();
    }
    std::size_t end = 0;
    const char32_t c = name.empty() ? U' ' : decodeUtf8(name, end);
    // The one character must use up the whole name. An empty name leaves `end` at 0, equal to its
    // size, and is turned down by the blank put in for `c`.
    return end == name.size() && c > U' ' ? typedKey(c) : std::string();
}

std::string nameOfKey(std::string_view key) {
    if (std::string name = keyNameOf(key); !name.empty()) return name;
    if (key.size() != 1) return {};
    // Without the unsigned type a byte such as 0xE1 could turn negative and be written as
    // "code:-31" instead of "code:225", which keyOfName would not read back.
    const auto c = static_cast<unsigned char>(key[0]);
    if (c > 32 && c < 127) return std::string(key);
    return "code:" + std::to_string(c);
}

}  // namespace vt3
