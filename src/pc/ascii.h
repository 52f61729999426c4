// Letter case as the PC folds it: only A to Z and a to z change, every other
// code page 437 character (accented letters too) stays as it is.
#pragma once

#include <string>

namespace vt3 {

inline char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lowerAscii(std::string text) {
    for (char& c : text) c = lowerAscii(c);
    return text;
}

}  // namespace vt3
