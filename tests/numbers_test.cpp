// Number text as PRINT writes it, VAL-style reading, and the rounding rules.
#include "pc/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "printf_number_text.h"

namespace vt3 {
namespace {

// The values sit on both sides of each change of layout. 1234567 fits in seven digits and is
// written out, while 12345678 needs eight and goes to an exponent. In the same way .1234567 stays
// plain, but 0.01234567 would take eight decimals and becomes 1.234567E-02. A number without a
// minus sign has a blank in its place.
TEST(NumberText, MatchesThePrintedForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {12, " 12"},
        {-12, "-12"},
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {1234567, " 1234567"},
        {12345678, " 1.234568E+07"},
        {1e7f, " 1E+07"},
        {0.0001f, " .0001"},
        {1e-8f, " 1E-08"},
        {3.14159265f, " 3.141593"},
        {0.1234567f, " .1234567"},
        {0.01234567f, " 1.234567E-02"},
        {500, " 500"},
        {-1.5e20f, "-1.5E+20"},
        {100.25f, " 100.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberTextOf(c.value), c.text) << c.value;
}

// Copies the bits rather than converting the number, so that a chosen pattern becomes exactly that
// float. memcpy does this without breaking the aliasing rules.
float floatOfBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// These halves are exact in a float, so only the tie rule decides: 1234567.5 goes up to 1234568
// and 1234568.5 goes down to it. The layout follows the rounded digits: 9.9999997e-5 rounds up to
// .0001 and so needs no exponent.
TEST(NumberText, RoundsHalvesOfTheSeventhDigitToEven) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1234567.5f, " 1234568"},        {1234568.5f, " 1234568"},
        {-1234566.5f, "-1234566"},       {12345675, " 1.234568E+07"},
        {12345685, " 1.234568E+07"},     {9999999, " 9999999"},
        {16777215, " 1.677722E+07"},     {0.5f, " .5"},
        {FLT_MAX, " 3.402823E+38"},      {FLT_MIN, " 1.175494E-38"},
        {FLT_TRUE_MIN, " 1.401298E-45"}, {-0.0f, " 0"},
        {0.99999994f, " .9999999"},      {9.9999997e-5f, " .0001"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberTextOf(c.value), c.text) << c.value;
}

TEST(NumberText, AsThePrintfDigitsGiveIt) {
    // Where the rounding and the layout change, and floats of every
    // exponent and sign: each 100003rd bit pattern (a prime, so the low bits
    // vary too).
    std::vector<float> values = {1e-45f,        1.1754942e-38f, 1.1754944e-38f, 1e7f,
                                 9999999.0f,    0.001f,         0.0001f,        0.00001f,
                                 1.234567e-4f,  1.2345678e-4f,  0.1234567f,     0.01234567f,
                                 3.4028233e38f, 9.999999e-5f};
    // The counter has 64 bits because a 32-bit one could never exceed 0xFFFFFFFF and the loop
    // would not end.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFF; bits += 100003)
        values.push_back(floatOfBits(static_cast<std::uint32_t>(bits)));
    for (float value : values) {
        if (!std::isfinite(value)) continue;
        // A failure prints the float in hexadecimal, which gives its exact value.
        EXPECT_EQ(numberTextOf(value), printfNumberText(value)) << std::hexfloat << value;
    }
}

// Blanks are skipped even inside a number, D serves as well as E, and reading stops at the first
// character that cannot continue the number. An exponent without digits is dropped, so "1e+" is 1.
TEST(TextNumber, ReadsLikeVal) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},
        {"1 2", 12},
        {"  -5", -5},
        {"- 5", -5},
        {"+7", 7},
        {"3.25", 3.25},
        {".5", 0.5},
        {"1E3", 1000},
        {"1.5d2", 150},
        {"2e-2", 0.02},
        {"\t\n 42", 42},
        {"abc", 0},
        {"", 0},
        {"12abc", 12},
        {"7,8", 7},
        {"1e", 1},
        {"-", 0},
        {".", 0},
        {"2D3", 2000},
        {"2.5E-1", 0.25},
        {"1e+", 1},
        {"1e-", 1},
        {"-.5d-1", -0.05},
        {"1 e 2", 100},
        {"1e999", std::numeric_limits<double>::infinity()},
        {"-1d999", -std::numeric_limits<double>::infinity()},
        {"1e-999", 0},
        {"0.1", 0.1},
        {"1.7976931348623157e308", DBL_MAX},
        {"4.9406564584124654D-324", 5e-324},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(textNumberOf(c.text), c.value) << '"' << c.text << '"';
}

TEST(WholeNumber, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        double whole;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, -0}, {-1.5, -2}, {2.4, 2}, {2.6, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.value), c.whole) << c.value;
}

// Rounding to even comes before the byte is cut out: 255.5 becomes 256 and so 0, but 254.5 stays
// 254. Negative numbers wrap as in two's complement, so -257 gives 255. Infinities and NaN give 0.
TEST(LowByte, KeepsTheLowEightBits) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int low;
    } cases[] = {
        {0, 0},       {7, 7},    {-1, 255},  {256, 0},    {300, 44}, {999, 231}, {255.5, 0},
        {254.5, 254}, {-256, 0}, {65539, 3}, {-257, 255}, {inf, 0},  {-inf, 0},  {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(lowByte(c.value), c.low) << c.value;
}

}  // namespace
}  // namespace vt3
