// The desktop icons drawn from the ball sprite.
#include "icons.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pc/palette.h"

namespace vt3::icons {

// Makes icons of a ball in two ways and packs the pixels as PNG. The first way reads a text sprite
// of colour indices, cuts it to its non-zero pixels, enlarges it by a whole factor and looks the
// colours up in the palette. The second takes a fixed list of discs and either samples it into
// pixels or writes it as SVG circles. Both pixel ways end in an Image with straight alpha, which
// pngBytes compresses with zlib. Index 0 is transparent on the sprite way, an uncovered sample on
// the disc way. Sprites that cannot be used are reported by std::runtime_error.
Picture readSprite(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    Picture sprite;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        if (line.size() % 3 != 0)
            throw std::runtime_error(file.string() + ": a row is not 3-digit fields");
        const int width = int(line.size() / 3);
        if (sprite.width && width != sprite.width)
            throw std::runtime_error(file.string() + ": rows of different lengths");
        sprite.width = width;
        for (int x = 0; x < width; ++x) {
            const std::string field = line.substr(std::size_t(3 * x), 3);
            // The digit test comes first, so std::stoi sees nothing but three digits: at most 999,
            // no sign and no exception.
            if (field.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(field) > 255)
                throw std::runtime_error(file.string() + ": '" + field + "' is no colour");
            sprite.indices.push_back(std::uint8_t(std::stoi(field)));
        }
        ++sprite.height;
    }
    if (sprite.width == 0) throw std::runtime_error(file.string() + ": no picture");
    return sprite;
}

Picture cropToContent(const Picture& sprite) {
    // The box starts inside out, so the first non-zero pixel sets all four edges. When there is
    // none, right stays at -1, which the test below turns into an error.
    int left = sprite.width, right = -1, top = sprite.height, bottom = -1;
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
            if (sprite.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) throw std::runtime_error("the sprite is empty");
    Picture out;
    out.width = right - left + 1;
    out.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) out.indices.push_back(std::uint8_t(sprite.at(x, y)));
    return out;
}

Picture enlarge(const Picture& sprite, int size) {
    // Integer division gives the largest whole factor per side, and the smaller one keeps both
    // sides inside. An 8 x 8 sprite at size 36 gets factor 4 and fills 32 pixels, with a margin of
    // 2 all round. A size of zero or less gives a factor below 1 and throws.
    const int factor = std::min(size / sprite.width, size / sprite.height);
    if (factor < 1) throw std::runtime_error("the sprite does not fit " + std::to_string(size));
    const int left = (size - factor * sprite.width) / 2;
    const int top = (size - factor * sprite.height) / 2;
    Picture out;
    out.width = out.height = size;
    out.indices.assign(std::size_t(size) * size, 0);
    for (int y = 0; y < factor * sprite.height; ++y)
        for (int x = 0; x < factor * sprite.width; ++x)
            out.indices[std::size_t(top + y) * size + left + x] =
                std::uint8_t(sprite.at(x / factor, y / factor));
    return out;
}

namespace {

void putBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data. IEND thus has length
// 0 and a checksum over its four letters.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, std::uint32_t(data.size()));
    const std::string body = type + data;
    out += body;
    putBig32(out, std::uint32_t(
                      crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

std::string hexColour(int index) {
    const Rgb& c = vgaPalette[std::size_t(index)];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

}  // namespace

Image toImage(const Picture& picture) {
    Image image;
    image.width = picture.width;
    image.height = picture.height;
    for (std::uint8_t index : picture.indices) {
        const Rgb& c = vgaPalette[index];
        image.rgba.insert(
            image.rgba.end(),
            {index ? c.r : std::uint8_t(0), index ? c.g : std::uint8_t(0),
             index ? c.b : std::uint8_t(0), index ? std::uint8_t(255) : std::uint8_t(0)});
    }
    return image;
}

const std::vector<Disc>& ballDiscs() {
    // Each disc lies inside the one before; the first three touch at the top
    // left, so the dark rims show only at the bottom right, and the body
    // touches the light rim's disc at the bottom right, so that rim shows
    // only at the top left. The colours are the sprite's.
    static const std::vector<Disc> discs = [] {
        const double centre = 128, diagonal = 0.70710678118654752;
        std::vector<Disc> d;
        // Moves the centre along the diagonal by the difference of the radii, so the circles touch
        // inside at one point: from 120 to 110, with towards at -1, each coordinate shifts by 10 *
        // 0.7071 = 7.07, from 128 to 120.93. The disc comes back by value, complete before
        // push_back can move the vector that outer refers into.
        auto touching = [&](const Disc& outer, double radius, double towards, int colour) {
            const double shift = (outer.radius - radius) * diagonal * towards;
            return Disc{outer.x + shift, outer.y + shift, radius, colour};
        };
        d.push_back({centre, centre, 120, 6});         // the shadowed rim
        d.push_back(touching(d.back(), 110, -1, 41));  // the dark rim
        d.push_back(touching(d.back(), 98, -1, 65));   // the light rim
        d.push_back(touching(d.back(), 92, +1, 42));   // the body
        d.push_back({74, 74, 22, 66});                 // the highlight
        d.push_back({70, 70, 11, 31});                 // its bright spot
        return d;
    }();
    return discs;
}

Image drawDiscs(const std::vector<Disc>& discs, int size) {
    constexpr int samples = 8;
    Image image;
    image.width = image.height = size;
    image.rgba.reserve(std::size_t(size) * size * 4);
    // Canvas units per pixel. At size 64 it is 4, so the first sample of pixel 10 lies at (10 +
    // 0.5 / 8) * 4 = 40.25.
    const double unit = 256.0 / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = (x + (sx + 0.5) / samples) * unit;
                    const double py = (y + (sy + 0.5) / samples) * unit;
                    const Disc* top = nullptr;
                    // The loop does not stop at the first hit: the list runs back to front, so the
                    // last disc holding the sample is the one seen. svgText keeps the same order,
                    // as later circles paint over earlier ones.
                    for (const Disc& disc : discs)
                        if ((px - disc.x) * (px - disc.x) + (py - disc.y) * (py - disc.y) <=
                            disc.radius * disc.radius)
                            top = &disc;
                    if (!top) continue;
                    const Rgb& c = vgaPalette[std::size_t(top->colour)];
                    r += c.r, g += c.g, b += c.b;
                    ++covered;
                }
            }
            // Colours are averaged over the covered samples only: the alpha
            // carries the coverage (straight, not premultiplied, alpha).
            auto channel = [&](double sum) {
                return std::uint8_t(covered ? std::lround(sum / covered) : 0);
            };
            // With 32 of the 64 samples covered, alpha is 127.5, rounded to 128.
            image.rgba.insert(image.rgba.end(),
                              {channel(r), channel(g), channel(b),
                               std::uint8_t(std::lround(255.0 * covered / (samples * samples)))});
        }
    }
    return image;
}

std::string svgText(const std::vector<Disc>& discs) {
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n";
    for (const Disc& disc : discs) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "  <circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" fill=\"%s\"/>\n", disc.x,
                      disc.y, disc.radius, hexColour(disc.colour).c_str());
        svg << line;
    }
    svg << "</svg>\n";
    return svg.str();
}

std::string pngBytes(const Image& image) {
    std::string raw;
    const std::size_t row = std::size_t(image.width) * 4;
    // PNG wants a filter byte before each row, so a 32 x 32 image makes 32 * 129 = 4128 bytes
    // before compression.
    for (int y = 0; y < image.height; ++y) {
        raw += char(0);  // filter type None
        raw.append(reinterpret_cast<const char*>(image.rgba.data()) + y * row, row);
    }
    // packedSize goes in as the room available and comes back as the bytes used. The string is cut
    // to it afterwards, or IDAT would end in spare zeros.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("compression failed");
    packed.resize(packedSize);

    std::string file = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig32(header, std::uint32_t(image.width));
    putBig32(header, std::uint32_t(image.height));
    // The explicit length 5 keeps the zero bytes, the first of which would otherwise end the text.
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", "");
    return file;
}

}  // namespace vt3::icons
