// The table of the keys that type no character.
#include "host/keys.h"

#include <array>
#include <utility>

#include "pc/cp437.h"

namespace vt3 {

namespace {

std::string extended(char scanLetter) { return std::string(1, '\0') + scanLetter; }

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

}  // namespace vt3
