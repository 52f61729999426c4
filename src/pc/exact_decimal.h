// Reals as decimal text and decimal text as reals, worked out exactly on the
// binary value with whole-number arithmetic: the same digits as the C
// library's printf and strtod give, without their machinery (which brings
// long double arithmetic into the page's game).
#pragma once

#include <string>
#include <string_view>

namespace vt3 {

// A positive number as significant digits d1 d2 ... dn (no zeros at the end)
// and the power of ten of d1: d1.d2...dn x 10^exponent.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// A positive, finite `magnitude` rounded to `significant` digits (at least
// 1), a half going to the even digit, as printf's "%.*e" rounds it.
DecimalDigits roundedDigits(double magnitude, int significant);

// As printf's "%.*f" with `decimals` digits after the point: "-0.500",
// "12", "inf", "-nan".
std::string fixedText(double value, int decimals);

// As printf's "%g": six significant digits, the exponent form outside
// 1e-4 <= |value| < 1e6, no zeros at the end ("12.5", "1e+06", "0").
std::string generalText(double value);

// The double nearest to digits x 10^exponent (`digits` only '0' to '9', any
// number of them), a half going to the even neighbour, as strtod reads
// "<digits>e<exponent>": infinity past the largest double, denormals and 0
// below the smallest normal one. Always >= 0; the caller puts the sign.
double nearestDouble(std::string_view digits, long long exponent);

}  // namespace vt3
