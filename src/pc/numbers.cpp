// Numbers as the PC's BASIC run time writes them (PRINT) and reads them
// (VAL, INPUT #), and its rounding of reals to whole numbers.
#include "pc/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vt3 {

std::string numberTextOf(float value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value > 0 ? " INF" : "-INF";
    std::string text = value < 0 ? "-" : " ";
    if (value == 0) return text + "0";

    // Single precision shows 7 significant digits.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(value)));
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits += *p;
    }
    int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size());

    if (exponent >= 0 && exponent < 7) {
        // Whole part of at most 7 digits: fixed notation.
        if (count <= exponent + 1) return text + digits + std::string(exponent + 1 - count, '0');
        return text + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    if (exponent < 0 && (-exponent - 1) + count <= 7) {
        // The zeros after the point count as digits; no zero before the point.
        return text + "." + std::string(-exponent - 1, '0') + digits;
    }
    text += digits.substr(0, 1);
    if (count > 1) text.append(".").append(digits, 1);
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + buffer;
}

std::string plainNumberText(float value) {
    std::string text = numberTextOf(value);
    return !text.empty() && text[0] == ' ' ? text.substr(1) : text;
}

double textNumberOf(std::string_view text) {
    // Like VAL: blanks, tabs and line feeds do not count anywhere in the text.
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') compact += c;
    }
    std::string number;
    std::size_t i = 0;
    auto isDigit = [&](std::size_t at) {
        return at < compact.size() && compact[at] >= '0' && compact[at] <= '9';
    };
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number += compact[i++];
    bool anyDigit = false;
    while (isDigit(i)) {
        number += compact[i++];
        anyDigit = true;
    }
    if (i < compact.size() && compact[i] == '.') {
        number += compact[i++];
        while (isDigit(i)) {
            number += compact[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    if (i < compact.size() &&
        (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-'))
            exponent += compact[j++];
        if (isDigit(j)) {
            while (isDigit(j)) exponent += compact[j++];
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

double wholeNumber(double value) { return std::nearbyint(value); }

std::uint8_t lowByte(double value) {
    if (!std::isfinite(value)) return 0;
    double low = std::fmod(wholeNumber(value), 256.0);
    if (low < 0) low += 256.0;
    return static_cast<std::uint8_t>(low);
}

}  // namespace vt3
