#pragma once

// The number text PRINT shows, worked out from the C library's "%.6e": what
// the game's own exact number text is checked against (tests/numbers_test
// and scripts/sweep-floats).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vt3 {

// The printed form as the C library's "%.6e" gives the digits: 7
// significant ones of the float's exact value, a half to the even digit.
inline std::string printfNumberText(float value) {
    std::string text = value < 0 ? "-" : " ";
    if (value == 0) return text + "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(value)));
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size());
    if (exponent >= 0 && exponent < 7) {
        if (count <= exponent + 1) return text + digits + std::string(exponent + 1 - count, '0');
        return text + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    if (exponent < 0 && (-exponent - 1) + count <= 7)
        return text + "." + std::string(-exponent - 1, '0') + digits;
    text += digits.substr(0, 1);
    if (count > 1) text.append(".").append(digits, 1);
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + buffer;
}

}  // namespace vt3
