// The VGA default 256-colour palette of the graphics screen, as 8-bit RGB.
#pragma once

#include <array>
#include <cstdint>

namespace vt3 {

struct Rgb {
    std::uint8_t r, g, b;
};

// The DAC's 6-bit values scaled by 255 / 63 and rounded. The game never
// changes the palette, so this is the colour of every index at all times.
extern const std::array<Rgb, 256> vgaPalette;

}  // namespace vt3
