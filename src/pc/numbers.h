// Numbers as the PC's BASIC run time writes and reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt3 {

// A blank before values >= 0, "-" before negative ones; up to 7 significant
// digits, the exponent form (1.234568E+07) past that; no zero before the
// decimal point (.5). 12 gives " 12".
std::string numberTextOf(float value);

// numberTextOf without the blank before a non-negative number, as the
// headless runner prints numbers: 12 gives "12", -1 gives "-1".
std::string plainNumberText(float value);

// The number at the start of `text` after blanks, tabs and line feeds: sign,
// digits (blanks among them ignored), decimals, an exponent (E or D). 0 when
// there is none.
double textNumberOf(std::string_view text);

// The nearest whole number, a half going to the even neighbour.
double wholeNumber(double value);

// The low eight bits of the nearest whole number (two's complement: -1 gives
// 255). Not-a-number and infinities give 0.
std::uint8_t lowByte(double value);

}  // namespace vt3
