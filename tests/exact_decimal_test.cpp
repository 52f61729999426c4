// The game's own decimal conversions against the C library's printf and
// strtod, which they replace digit for digit and bit for bit.
#include "pc/exact_decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "pc/numbers.h"

namespace vt3 {
namespace {

double doubleOfBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t bitsOfDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string printed(const char* format, int precision, double value) {
    std::vector<char> text(1200);
    std::snprintf(text.data(), text.size(), format, precision, value);
    return text.data();
}

// "%.*e" as digits without zeros at the end and the exponent.
DecimalDigits printedDigits(double magnitude, int significant) {
    const std::string text = printed("%.*e", significant - 1, magnitude);
    DecimalDigits d;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    d.exponent = std::atoi(text.c_str() + e + 1);
    return d;
}

// A fixed sequence of 64-bit numbers (splitmix64 from a fixed start): the
// same numbers on every run.
struct Sequence {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

// Where the roundings and layouts change: halves of the last digit kept,
// nines that carry into a new digit, the ends of the fixed and exponent
// forms, the smallest and largest doubles.
const double edgeValues[] = {
    0.5,
    1.5,
    2.5,
    0.125,
    0.375,
    1.0 / 3,
    2.0 / 3,
    0.1,
    1e23,
    9.5,
    99.5,
    999999.5,
    9999995,
    999999.4,
    123456.5,
    1234565,
    1234575,
    0.0001,
    0.00001,
    0.000099999949,
    0.000099999951,
    99999.95,
    999999,
    1000000,
    12345678901234567890.0,
    0.9999995,
    9.9999999999999995e-5,
    1.0 + DBL_EPSILON,
    1.0 - DBL_EPSILON / 2,
    4503599627370495.5,
    9007199254740991,
    FLT_MAX,
    FLT_MIN,
    FLT_TRUE_MIN,
    DBL_MAX,
    DBL_MIN,
    DBL_TRUE_MIN,
    DBL_MIN - DBL_TRUE_MIN,
};

TEST(ExactDecimal, RoundsToSignificantDigitsAsPrintf) {
    for (double value : edgeValues) {
        for (int significant : {1, 2, 3, 6, 7, 8, 9, 15, 16, 17, 18, 25, 40}) {
            const DecimalDigits want = printedDigits(value, significant);
            const DecimalDigits got = roundedDigits(value, significant);
            EXPECT_EQ(got.digits, want.digits) << value << " to " << significant;
            EXPECT_EQ(got.exponent, want.exponent) << value << " to " << significant;
        }
    }
}

TEST(ExactDecimal, FixedAndGeneralTextAsPrintf) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  0.0005,
                                  0.0015,
                                  0.00049999999999999999,
                                  999.9995,
                                  0.9996,
                                  5e-324};
    for (double value : edgeValues) {
        values.push_back(value);
        values.push_back(-value);
    }
    for (double value : values) {
        for (int decimals : {0, 1, 3, 6, 20}) {
            EXPECT_EQ(fixedText(value, decimals), printed("%.*f", decimals, value))
                << value << " with " << decimals;
        }
        EXPECT_EQ(generalText(value), printed("%.*g", 6, value)) << value;
    }
}

TEST(ExactDecimal, SweepOfDoublesAsPrintf) {
    // Patterns of every kind: all bits at random, and mantissas at random
    // under exponents near 1 and under the smallest ones.
    Sequence s{1};
    for (int i = 0; i < 1200; ++i) {
        std::uint64_t bits = s.next();
        if (i % 3 == 1) bits = (bits & 0x800FFFFFFFFFFFFFULL) | ((1023 + bits % 80 - 40) << 52);
        if (i % 3 == 2) bits &= 0x801FFFFFFFFFFFFFULL;
        const double value = doubleOfBits(bits);
        const int significant = 1 + static_cast<int>(i % 20);
        if (std::isfinite(value) && value != 0) {
            const DecimalDigits want = printedDigits(std::fabs(value), significant);
            const DecimalDigits got = roundedDigits(std::fabs(value), significant);
            EXPECT_EQ(got.digits, want.digits) << std::hexfloat << value << " to " << significant;
            EXPECT_EQ(got.exponent, want.exponent) << std::hexfloat << value;
        }
        EXPECT_EQ(generalText(value), printed("%.*g", 6, value)) << std::hexfloat << value;
        for (int decimals : {3, 6}) {
            EXPECT_EQ(fixedText(value, decimals), printed("%.*f", decimals, value))
                << std::hexfloat << value;
        }
    }
}

// strtod's double for `text` (in the C library's syntax, which VAL reads
// alike), to the bit.
void expectReadAsStrtod(const std::string& text) {
    const double want = std::strtod(text.c_str(), nullptr);
    const double got = textNumberOf(text);
    EXPECT_EQ(bitsOfDouble(got), bitsOfDouble(want))
        << text.substr(0, 80) << (text.size() > 80 ? "..." : "") << ": " << std::hexfloat << got
        << " where strtod gives " << want;
}

TEST(TextNumber, ReadsAsStrtod) {
    const std::string manyNines(400, '9');
    const std::string cases[] = {
        "0",
        "000",
        "0.000",
        "1",
        "0.1",
        "9007199254740993",  // halfway between two doubles: to the even one
        "9007199254740993.00000000000000000000000000001",
        "9007199254740995",
        "1e23",
        "8.5e-323",
        "2.4703282292062327e-324",  // just below half the smallest denormal
        "2.4703282292062328e-324",  // just above it
        "4.9406564584124654e-324",
        "2.2250738585072011e-308",  // the largest denormal and the smallest normal
        "2.2250738585072012e-308",
        "2.2250738585072014e-308",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623158079e308",  // just below halfway to the next power of two
        "1.7976931348623159e308",     // past it: infinite
        "1e309",
        "1e400",
        "1e-400",
        "1e-323",
        "1e-324",
        "123456789012345678901234567890123456789e-60",
        "0.00000000000000000000000000000000000000000000000000000001e56",
        manyNines,
        "0." + manyNines,
        "1" + std::string(500, '0') + "e-500",
        "1" + std::string(308, '0'),
        "1" + std::string(309, '0'),
        "0." + std::string(330, '0') + "1e330",
        "3.4028235677973366e38",
        "1.401298464324817e-45",
        "1e0000000000000000000000000000000000000000000000000000000000000000023",
        "1e99999999999999999999999",
        "1e-99999999999999999999999",
        "0e99999999999999999999999",
        "-0",
        "-0.0e-5",
        "+1.5",
        "-1e400",
        "-4.9406564584124654e-324",
        "-2.4703282292062327e-324",
    };
    for (const std::string& text : cases) expectReadAsStrtod(text);
}

TEST(TextNumber, HalfwaysBetweenDoublesAsStrtod) {
    // The exact point halfway between neighbouring doubles, written out in
    // full, is where a reader that rounds on too few digits goes wrong: at
    // it, and a hair to either side.
    if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "needs a long double";
    Sequence s{2};
    for (int i = 0; i < 300; ++i) {
        std::uint64_t bits = s.next() & 0x7FFFFFFFFFFFFFFFULL;
        if (i % 3 == 1) bits &= 0x000FFFFFFFFFFFFFULL;  // denormals
        if (i % 3 == 2) bits = (bits & 0x000FFFFFFFFFFFFFULL) | (std::uint64_t{2045} << 52);
        const double low = doubleOfBits(bits);
        if (!(low < DBL_MAX)) continue;  // infinities, not-a-number: nothing beyond
        const long double halfway =
            (static_cast<long double>(low) + std::nextafter(low, DBL_MAX)) / 2;
        std::vector<char> buffer(1200);
        std::snprintf(buffer.data(), buffer.size(), "%.780Le", halfway);
        const std::string text = buffer.data();
        std::string mantissa = text.substr(0, text.find('e'));
        const std::string exponent = text.substr(text.find('e'));
        while (mantissa.back() == '0') mantissa.pop_back();
        expectReadAsStrtod(mantissa + exponent);
        expectReadAsStrtod(mantissa + "000001" + exponent);
        expectReadAsStrtod(mantissa.substr(0, mantissa.size() - 1) + exponent);
        if (i % 10 == 0) {
            // Far past the digits that can matter, and a tie kept to the end.
            expectReadAsStrtod(mantissa + std::string(2000, '0') + "1" + exponent);
            expectReadAsStrtod(mantissa + std::string(2000, '0') + exponent);
            expectReadAsStrtod(mantissa.substr(0, mantissa.size() - 1) + std::string(2000, '9') +
                               exponent);
        }
    }
}

TEST(TextNumber, SweepOfDigitStringsAsStrtod) {
    // Digit strings of 1 to 40 digits, a point somewhere or nowhere, and
    // powers of ten over the whole range of doubles and past it.
    Sequence s{3};
    for (int i = 0; i < 4000; ++i) {
        const int length = 1 + static_cast<int>(s.next() % 40);
        std::string text;
        for (int d = 0; d < length; ++d) text += static_cast<char>('0' + s.next() % 10);
        const std::size_t point = s.next() % (text.size() + 2);
        if (point <= text.size())
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(point), '.');
        if (text == ".") text = "0";
        const long long power = static_cast<long long>(s.next() % 700) - 360;
        const char* sign = i % 5 == 0 ? "-" : i % 7 == 0 ? "+" : "";
        expectReadAsStrtod(sign + text + "e" + std::to_string(power));
    }
}

}  // namespace
}  // namespace vt3
