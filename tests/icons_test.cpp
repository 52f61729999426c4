// The desktop icons: the ball sprite in whole pixels at the small sizes, the
// drawn ball in the sprite's colours at the large ones, and PNG files that a
// reader takes back byte for byte.
#include "../tools/icons/icons.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace vt3 {
namespace {

using namespace icons;

// Reads and crops the sprite on the first call only; later calls, from whichever test, get the
// same picture by const reference.
const Picture& ball() {
    static const Picture sprite =
        cropToContent(readSprite(std::filesystem::path(VT3_SOURCE_DATA_DIR) / "ball.gfx"));
    return sprite;
}

TEST(Icons, SmallSizesAreTheSpriteInWholePixelsCentred) {
    // The checks below use a literal 8 as the sprite's side, so a sprite of another size has to
    // stop the test here.
    ASSERT_EQ(ball().width, 8);
    ASSERT_EQ(ball().height, 8);
    struct Case {
        int size, factor, margin;
    };
    // The factor is the size divided by 8, rounded down, and the margin is half of what is left:
    // 22 / 8 gives 2, the ball takes 16 pixels, and the other 6 make 3 on each side.
    for (const Case c : {Case{16, 2, 0}, Case{22, 2, 3}, Case{24, 3, 0}, Case{32, 4, 0}}) {
        const Picture icon = enlarge(ball(), c.size);
        ASSERT_EQ(icon.width, c.size);
        ASSERT_EQ(icon.height, c.size);
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const int sx = x - c.margin, sy = y - c.margin;
                // Decided before the division, since -1 / 2 is 0 in C++ and a margin pixel would
                // pass for sprite column 0. In the 22 px icon x = 3 to 18 are inside, columns 0 to
                // 7.
                const bool inside = sx >= 0 && sy >= 0 && sx < 8 * c.factor && sy < 8 * c.factor;
                const int expected = inside ? ball().at(sx / c.factor, sy / c.factor) : 0;
                ASSERT_EQ(icon.at(x, y), expected) << c.size << " px icon at " << x << "," << y;
            }
        }
    }
    EXPECT_THROW(enlarge(ball(), 7), std::runtime_error);
}

TEST(Icons, DrawnBallHasTheSpritesColoursAndARoundEdge) {
    std::set<int> spriteColours(ball().indices.begin(), ball().indices.end());
    // Index 0 is the surround, as in the margins above, so no disc has to have it.
    spriteColours.erase(0);
    std::set<int> drawnColours;
    for (const Disc& disc : ballDiscs()) drawnColours.insert(disc.colour);
    EXPECT_EQ(drawnColours, spriteColours) << "the drawn ball no longer matches ball.gfx";

    const Disc& outline = ballDiscs().front();
    for (int size : {48, 64, 256}) {
        const Image icon = drawDiscs(ballDiscs(), size);
        ASSERT_EQ(icon.rgba.size(), std::size_t(size) * size * 4);
        const double scale = size / 256.0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The discs are in units of a 256 px icon. The pixel's centre is taken to those
                // units and the distance brought back to pixels: at 64 px, x = 10 is 42.
                const double d =
                    std::hypot((x + 0.5) / scale - outline.x, (y + 0.5) / scale - outline.y) *
                    scale;
                const int alpha = icon.rgba[(std::size_t(y) * size + x) * 4 + 3];
                // Only pixels more than one pixel from the outline have a fixed alpha. Nearer ones
                // are compared with themselves, which leaves the smoothing free.
                const int expected = d > outline.radius * scale + 1   ? 0
                                     : d < outline.radius * scale - 1 ? 255
                                                                      : alpha;  // the edge
                ASSERT_EQ(alpha, expected) << size << " px icon at " << x << "," << y;
            }
        }
    }
}

// Reads a PNG as pngBytes writes it: the header, and one IDAT of unfiltered rows.
TEST(Icons, PngHoldsThePictureExactly) {
    const Image image = toImage(enlarge(ball(), 22));
    const std::string png = pngBytes(image);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto big32 = [&](std::size_t at) {
        // Each byte goes through uint8_t, because a signed char such as 0x89 would spread its sign
        // over the higher bits.
        return std::uint32_t(std::uint8_t(png[at])) << 24 |
               std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(png[at + 2])) << 8 |
               std::uint32_t(std::uint8_t(png[at + 3]));
    };
    std::string pixels;
    std::set<std::string> chunks;
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = big32(at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        // A chunk's CRC covers its type and data, but not its length.
        const std::string body = type + data;
        EXPECT_EQ(big32(at + 8 + length),
                  crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())))
            << type;
        chunks.insert(type);
        if (type == "IHDR") {
            EXPECT_EQ(big32(at + 8), 22u);
            EXPECT_EQ(big32(at + 12), 22u);
            // The explicit length 5 keeps the zero bytes, where a plain literal would end at the
            // first one.
            EXPECT_EQ(data.substr(8), std::string("\x08\x06\x00\x00\x00", 5));
        } else if (type == "IDAT") {
            // Each row is a filter byte and 22 * 4 colour bytes, 89 in all. uncompress takes the
            // room available in size and leaves the written length there, so a short picture shows
            // below.
            uLongf size = 22 * (1 + 22 * 4);
            pixels.assign(size, '\0');
            ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(pixels.data()), &size,
                                 reinterpret_cast<const Bytef*>(data.data()), uLong(data.size())),
                      Z_OK);
            ASSERT_EQ(size, pixels.size());
        }
        // The length counts the data alone; the 12 are the length, type and CRC fields of four
        // bytes each.
        at += 12 + length;
    }
    EXPECT_EQ(chunks, (std::set<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_FALSE(pixels.empty());
    for (int y = 0; y < 22; ++y) {
        // Filter 0 leaves a row's bytes as they are, so they can be compared directly with the
        // image's 88-byte rows.
        EXPECT_EQ(pixels[std::size_t(y) * 89], '\0');
        EXPECT_EQ(pixels.substr(std::size_t(y) * 89 + 1, 88),
                  std::string(image.rgba.begin() + y * 88, image.rgba.begin() + (y + 1) * 88));
    }
}

}  // namespace
}  // namespace vt3
