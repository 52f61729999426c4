// A picture in colour indices of the VGA palette: what the PC shows, what a
// host puts in its window and what a screenshot holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt3 {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, width * height

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + x]; }
    friend bool operator==(const Picture&, const Picture&) = default;
};

}  // namespace vt3
