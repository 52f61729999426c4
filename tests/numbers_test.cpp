// Number text as PRINT writes it, VAL-style reading, and the rounding rules.
#include "pc/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vt3 {
namespace {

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

TEST(TextNumber, ReadsLikeVal) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},  {"1 2", 12},   {"  -5", -5},   {"- 5", -5},    {"+7", 7},       {"3.25", 3.25},
        {".5", 0.5}, {"1E3", 1000}, {"1.5d2", 150}, {"2e-2", 0.02}, {"\t\n 42", 42}, {"abc", 0},
        {"", 0},     {"12abc", 12}, {"7,8", 7},     {"1e", 1},      {"-", 0},        {".", 0},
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
