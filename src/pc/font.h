// The code page 437 fonts: 8 x 8 for text on the graphics screen, 8 x 16 for
// the text screen. Converted at build time (tools/fontconv.cpp).
#pragma once

#include <cstdint>

namespace vt3 {

// Glyph c is rows [c * 8, c * 8 + 8) (or * 16); one byte a row, the most
// significant bit the leftmost pixel.
extern const std::uint8_t font8x8[256 * 8];
extern const std::uint8_t font8x16[256 * 16];

}  // namespace vt3
