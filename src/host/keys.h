// The PC keyboard's keys as pollKey returns them. Every host maps its own
// key codes to these names, so the extended-key table lives here once.
#pragma once

#include <string>
#include <string_view>

namespace vt3 {

// The key string of a key that types no character, by its name: up down
// left right home end pgup pgdn ins del f1 ... f10 (code 0 and the key's
// scan-code letter), esc enter backspace tab (their control characters) and
// space. "" for any other name.
std::string namedKey(std::string_view name);
// The name of a key string that namedKey gives; "" for any other string.
std::string keyNameOf(std::string_view key);

// The key string of a typed character: its code page 437 code. "" when the
// code page lacks it, and for control characters, which only named keys
// type.
std::string typedKey(char32_t c);

// The key names that scripts and replays write, one grammar for both: a
// name of namedKey, "code:N" for the character of code N (0 to 255), or one
// character as it is typed (UTF-8, not a blank). The key string of a name,
// "" for a name that is none.
std::string keyOfName(std::string_view name);
// The name of a key string: its namedKey name, a printable ASCII character
// as itself (not a blank), or "code:N"; "" for a string that is no one key.
// keyOfName gives the key back.
std::string nameOfKey(std::string_view key);

}  // namespace vt3
