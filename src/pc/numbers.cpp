// Numbers as the PC's BASIC run time writes them (PRINT) and reads them
// (VAL, INPUT #), and its rounding of reals to whole numbers.
#include "pc/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pc/exact_decimal.h"

namespace vt3 {

std::string numberTextOf(float value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value > 0 ? " INF" : "-INF";
    std::string text = value < 0 ? "-" : " ";
    if (value == 0) return text + "0";

    // Single precision shows 7 significant digits.
    const DecimalDigits rounded = roundedDigits(std::fabs(static_cast<double>(value)), 7);
    const std::string& digits = rounded.digits;
    const int exponent = rounded.exponent;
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
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);  // at most 45 for a float
    text += static_cast<char>('0' + magnitude / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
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
    std::size_t i = 0;
    auto isDigit = [&](std::size_t at) {
        return at < compact.size() && compact[at] >= '0' && compact[at] <= '9';
    };
    bool negative = false;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-'))
        negative = compact[i++] == '-';
    std::string digits;
    long long exponent = 0;
    while (isDigit(i)) digits += compact[i++];
    if (i < compact.size() && compact[i] == '.') {
        ++i;
        while (isDigit(i)) {
            digits += compact[i++];
            --exponent;
        }
    }
    if (digits.empty()) return 0;
    if (i < compact.size() &&
        (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::size_t j = i + 1;
        bool below = false;
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-'))
            below = compact[j++] == '-';
        // Held short of overflowing; far past where every number is 0 or infinite.
        long long power = 0;
        while (isDigit(j)) power = std::min(power * 10 + (compact[j++] - '0'), 1LL << 40);
        exponent += below ? -power : power;
    }
    const double magnitude = nearestDouble(digits, exponent);
    return negative ? -magnitude : magnitude;
}

double wholeNumber(double value) { return std::nearbyint(value); }

std::uint8_t lowByte(double value) {
    if (!std::isfinite(value)) return 0;
    double low = std::fmod(wholeNumber(value), 256.0);
    if (low < 0) low += 256.0;
    return static_cast<std::uint8_t>(low);
}

}  // namespace vt3
