// Whole numbers as text, without the C library's formatting (which would
// bring printf's whole machinery into the page's game).
#pragma once

#include <string>

namespace vt3::port {

inline std::string decimal(long long n) {
    // The magnitude as unsigned, so that the most negative number has one too.
    unsigned long long magnitude =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string text;
    do {
        text.insert(text.begin(), char('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    // The sign put in place rather than "-" + text, which GCC 12 warns about
    // wrongly in release builds.
    if (n < 0) text.insert(text.begin(), '-');
    return text;
}

}  // namespace vt3::port
