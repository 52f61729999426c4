// Whole numbers as text, without the C library's formatting (which would
// bring printf's whole machinery into the page's game).
#pragma once

#include <string>

namespace vt3::port {

inline std::string decimal(long long n) {
    if (n < 0) return "-" + decimal(-n);
    std::string text;
    do {
        text.insert(text.begin(), char('0' + n % 10));
        n /= 10;
    } while (n > 0);
    return text;
}

}  // namespace vt3::port
