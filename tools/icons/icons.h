// The desktop icons of the game's ball. The small sizes are the ball sprite
// itself, enlarged by whole pixels; the large ones and the scalable icon are
// the same ball drawn as discs in the sprite's colours (a blocky 8 x 8 ball
// would look broken at 256 pixels). Both are drawn at each size, never scaled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vt3::icons {

// A picture of colour indices; index 0 is the black the game draws sprites
// on, and is transparent in an icon.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // row by row
    int at(int x, int y) const { return indices[std::size_t(y) * width + x]; }
};

// Reads a sprite file as the game does: lines of three-digit colour fields.
Picture readSprite(const std::filesystem::path& file);

// The smallest rectangle holding every non-zero pixel (the ball without the
// black border of its cell).
Picture cropToContent(const Picture& sprite);

// A size x size picture: the sprite enlarged by the largest whole factor
// that fits, centred; 0 around it. Throws when the sprite does not fit once.
Picture enlarge(const Picture& sprite, int size);

// An RGBA picture, 8 bits a channel, row by row.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The picture through the VGA palette, index 0 transparent.
Image toImage(const Picture& picture);

// One disc of the drawn ball, on a 256 x 256 canvas, in a palette colour.
struct Disc {
    double x, y, radius;
    int colour;
};

// The drawn ball, back to front: a dark rim at the bottom right, the body,
// a light rim and a highlight at the top left, like the sprite.
const std::vector<Disc>& ballDiscs();

// The discs drawn at size x size: every pixel the mean of 8 x 8 samples, so
// edges are smooth and nothing else is blurred.
Image drawDiscs(const std::vector<Disc>& discs, int size);

// The discs as an SVG of the 256 x 256 canvas.
std::string svgText(const std::vector<Disc>& discs);

std::string pngBytes(const Image& image);

}  // namespace vt3::icons
