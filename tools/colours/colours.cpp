/*
 * Turns palette colours and sprites into perceptual figures and into picture sheets for four kinds
 * of vision. Colours travel from 8-bit sRGB to linear light, through a vision's matrix, and then
 * either to Lab for distances, to luminance for contrast, or back to 8 bits for drawing. The
 * report path runs readBoardPictures, measure, then shortfalls and reportText, which both work
 * from the same figures. The drawing path fills a Sheet from sprites or from decoded screenshots.
 * Nothing mutable is kept between calls, and input files that do not fit are refused by exception.
 */
#include "colours.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "icons.h"
#include "pc/font.h"
#include "pc/palette.h"

namespace vt3::colours {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0.
constexpr Matrix protanMatrix = {{{0.152286, 1.052583, -0.204868},
                                  {0.114503, 0.786281, 0.099216},
                                  {-0.003882, -0.048116, 1.051998}}};
// The rows of the three matrices sum to 1 within rounding, so greys, white and black pass through
// a simulation unchanged. A mistyped coefficient would show up as tinted greys.
constexpr Matrix deutanMatrix = {{{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritanMatrix = {{{1.255528, -0.076749, -0.178779},
                                  {-0.078411, 0.930809, 0.147602},
                                  {0.004733, 0.691367, 0.303900}}};

// Undoes the sRGB curve, which is a straight line near black and a power above it. Value 10 gives
// c = 0.0392 and takes the line, about 0.0030; value 11 is the first to take the power.
double decode(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double clip(double v) { return std::clamp(v, 0.0, 1.0); }

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

struct Known {
    const char* file;
    const char* label;
    Kind kind;
};
// The order here is the order of the sheet's columns and of the names in a reported pair, and it
// settles ties in measure, where the earlier entry wins. The kind decides which pictures are
// compared at all.
constexpr Known boardPictures[] = {
    {"ball.gfx", "ball", Kind::Ball},
    {"goall.gfx", "goal left", Kind::Goal},
    {"goalr.gfx", "goal right", Kind::Goal},
    {"goalu.gfx", "goal up", Kind::Goal},
    {"goald.gfx", "goal down", Kind::Goal},
    {"portal.gfx", "portal", Kind::Portal},
    {"funnell.gfx", "funnel left", Kind::Funnel},
    {"funnelr.gfx", "funnel right", Kind::Funnel},
    {"funnelu.gfx", "funnel up", Kind::Funnel},
    {"funneld.gfx", "funnel down", Kind::Funnel},
    {"1.gfx", "stone", Kind::Wall},
    {"2.gfx", "brick", Kind::Wall},
    {"3.gfx", "wood", Kind::Wall},
    {"4.gfx", "ice", Kind::Wall},
    {"5.gfx", "grass", Kind::Wall},
    {"6.gfx", "lava", Kind::Wall},
    {"7.gfx", "metal", Kind::Wall},
    {"8.gfx", "crystal", Kind::Wall},
    {"9.gfx", "sand", Kind::Wall},
    {"10.gfx", "circuit", Kind::Wall},
    {"11.gfx", "gold", Kind::Wall},
};

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

const char* visionName(Vision vision) {
    switch (vision) {
        case Vision::Normal: return "normal";
        case Vision::Protan: return "protan";
        case Vision::Deutan: return "deutan";
        case Vision::Tritan: return "tritan";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new vision is not handled above.
    return "?";
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Ball: return "ball";
        case Kind::Goal: return "goal";
        case Kind::Portal: return "portal";
        case Kind::Funnel: return "funnel";
        case Kind::Wall: return "wall";
    }
    return "?";
}

Linear linearOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {decode(r), decode(g), decode(b)};
}

// The checked at() throws std::out_of_range for an index beyond the palette. A negative index
// becomes a huge std::size_t and throws as well.
Linear linearOfIndex(int index) {
    const Rgb& c = vgaPalette.at(std::size_t(index));
    return linearOf(c.r, c.g, c.b);
}

// The result is deliberately left unclipped, and callers clip when they need a screen colour. Pure
// blue under Protan gives r = -0.204868 and b = 1.051998.
Linear simulate(const Linear& colour, Vision vision) {
    const Matrix* m = nullptr;
    switch (vision) {
        case Vision::Normal: return colour;
        case Vision::Protan: m = &protanMatrix; break;
        case Vision::Deutan: m = &deutanMatrix; break;
        case Vision::Tritan: m = &tritanMatrix; break;
    }
    const Matrix& k = *m;
    return {k[0][0] * colour.r + k[0][1] * colour.g + k[0][2] * colour.b,
            k[1][0] * colour.r + k[1][1] * colour.g + k[1][2] * colour.b,
            k[2][0] * colour.r + k[2][1] * colour.g + k[2][2] * colour.b};
}

Linear clipped(const Linear& colour) { return {clip(colour.r), clip(colour.g), clip(colour.b)}; }

// The inverse of decode. Clipping first keeps the rounded result within 0 to 255, so the narrowing
// cast cannot wrap. A linear 0.5 becomes about 0.735, which is stored as 188.
std::uint8_t encoded(double linear) {
    const double c = clip(linear);
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::uint8_t(std::lround(v * 255));
}

// Goes through CIE XYZ, and the divisors below are the white point. White sums to 0.95047, 1 and
// 1.08883, so every ratio is 1 and the result is l = 100 with a and b at about 0.
Lab labOf(const Linear& colour) {
    const Linear c = clipped(colour);
    const double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    // The cube root is replaced by a line below (6/29)^3, about 0.0089, where its slope would grow
    // without limit. The two branches meet there, and f(0) = 4/29 makes black come out at l = 0.
    auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
    };
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The result does not depend on the order of the arguments, which lets measure compute a pair in
// one direction only. The lightness, chroma and hue weights of the formula are all taken as 1.
double ciede2000(const Lab& first, const Lab& second) {
    const double c1 = std::hypot(first.a, first.b), c2 = std::hypot(second.a, second.b);
    const double cMean = (c1 + c2) / 2;
    const double c7 = std::pow(cMean, 7);
    // Stretches the a axis for dull colours. Near zero chroma g is 0.5 and a grows by half; at a
    // mean chroma of 25 g is about 0.15, and for vivid colours it nears 0.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double cp1 = std::hypot(a1, first.b), cp2 = std::hypot(a2, second.b);
    // Gives the hue in degrees from 0 up to 360. A grey has no hue and gets 0, which the mean hue
    // below relies on.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double hp1 = hue(first.b, a1), hp2 = hue(second.b, a2);
    const double dL = second.l - first.l;
    const double dC = cp2 - cp1;
    double dh = 0;
    // Takes the short way round the hue circle: from 350 to 10 the raw -340 becomes 20. When
    // either colour is grey the hue difference stays 0.
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));
    const double lMean = (first.l + second.l) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // With a grey, whose hue is 0, the plain sum is already the other colour's hue, so it is not
    // halved. Otherwise the mean lies on the shorter arc: 350 and 10 give (360 - 360) / 2 = 0, and
    // 200 and 10 give (210 + 360) / 2 = 285.
    double hMean = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180)
            hMean = (hp1 + hp2) / 2;
        else if (hp1 + hp2 < 360)
            hMean = (hp1 + hp2 + 360) / 2;
        else
            hMean = (hp1 + hp2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) +
                     0.24 * std::cos(radians(2 * hMean)) + 0.32 * std::cos(radians(3 * hMean + 6)) -
                     0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rC = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sC = 1 + 0.045 * cpMean;
    const double sH = 1 + 0.015 * cpMean * t;
    // Couples the chroma and hue differences for saturated blues. dTheta peaks at a mean hue of
    // 275 and fades quickly on both sides, so elsewhere this term is close to 0.
    const double rT = -std::sin(radians(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double luminance(const Linear& colour) {
    const Linear c = clipped(colour);
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// The lighter colour goes on top, so the order of arguments does not matter and the ratio is at
// least 1. White on black gives 1.05 / 0.05 = 21, and the 0.05 also prevents a division by zero.
double contrastRatio(const Linear& first, const Linear& second) {
    const double a = luminance(first), b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<BoardPicture> readBoardPictures(const std::filesystem::path& dataDir) {
    std::vector<BoardPicture> pictures;
    for (const Known& known : boardPictures) {
        const icons::Picture sprite = icons::readSprite(dataDir / known.file);
        // drawSheet steps through the pixels with a fixed row length of 10, so another size must
        // not get past this point.
        if (sprite.width != 10 || sprite.height != 10)
            throw std::runtime_error((dataDir / known.file).string() + ": not a 10 x 10 picture");
        pictures.push_back(
            {known.file, known.label, known.kind, sprite.width, sprite.height, sprite.indices});
    }
    return pictures;
}

// Averages in linear light after the simulation and clips only the mean. Clipping pixel by pixel
// would lose the out-of-range parts that can balance out in the sum.
Linear meanColour(const BoardPicture& picture, Vision vision) {
    Linear sum;
    int count = 0;
    for (std::uint8_t index : picture.pixels) {
        if (index == 0) continue;
        const Linear c = simulate(linearOfIndex(index), vision);
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        ++count;
    }
    // A picture made only of colour 0 has nothing to average and counts as black.
    if (count == 0) return {};
    return clipped({sum.r / count, sum.g / count, sum.b / count});
}

std::vector<VisionFigures> measure(const std::vector<BoardPicture>& pictures) {
    std::vector<VisionFigures> all;
    // The floor is used unsimulated for every vision, which fits because a matrix leaves pure
    // black as it is.
    const Linear floor = linearOfIndex(0);
    for (Vision vision : allVisions) {
        std::vector<Linear> means;
        std::vector<Lab> labs;
        for (const BoardPicture& p : pictures) {
            means.push_back(meanColour(p, vision));
            labs.push_back(labOf(means.back()));
        }
        // 1e9 is a starting value above any real figure. It remains, with empty names, when no
        // pair is found, and such a figure then passes the thresholds.
        VisionFigures figures{vision, {"", "", 1e9}, {"", "", 1e9}, {"", "floor", 1e9}};
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Walls enter only as the second of a pair, through j, so two walls are never compared
            // and a wall's contrast with the floor is not measured.
            if (pictures[i].kind == Kind::Wall) continue;
            const double contrast = contrastRatio(means[i], floor);
            if (contrast < figures.floor.value)
                figures.floor = {pictures[i].label, "floor", contrast};
            for (std::size_t j = 0; j < pictures.size(); ++j) {
                // Pictures of one kind may look alike, so the four goals are not compared with one
                // another.
                if (pictures[j].kind == pictures[i].kind) continue;
                const double difference = ciede2000(labs[i], labs[j]);
                Pair& closest =
                    pictures[j].kind == Kind::Wall ? figures.thingToWall : figures.thingToThing;
                // The j < i test is for things only. A wall is never i, so its pair comes up just
                // once, wherever the walls stand in the list.
                if (pictures[j].kind != Kind::Wall && j < i) continue;  // each pair once
                if (difference < closest.value)
                    closest = {pictures[i].label, pictures[j].label, difference};
            }
        }
        all.push_back(figures);
    }
    return all;
}

// The limits themselves pass: a difference of exactly 15 to a wall gives no line. The caller in
// main turns a non-empty result into exit status 1.
std::vector<std::string> shortfalls(const std::vector<VisionFigures>& figures) {
    std::vector<std::string> lines;
    for (const VisionFigures& f : figures) {
        const std::string vision = visionName(f.vision);
        if (f.thingToWall.value < minThingToWall)
            lines.push_back(vision + ": " + f.thingToWall.first + " and the " +
                            f.thingToWall.second + " tile are " + fixed(f.thingToWall.value, 1) +
                            " apart, under " + fixed(minThingToWall, 0));
        if (f.thingToThing.value < minThingToThing)
            lines.push_back(vision + ": " + f.thingToThing.first + " and " + f.thingToThing.second +
                            " are " + fixed(f.thingToThing.value, 1) + " apart, under " +
                            fixed(minThingToThing, 0));
        if (f.floor.value < minFloorContrast)
            lines.push_back(vision + ": " + f.floor.first + " has " + fixed(f.floor.value, 2) +
                            ":1 against the floor, under " + fixed(minFloorContrast, 1) + ":1");
    }
    return lines;
}

std::string reportText(const std::vector<VisionFigures>& figures) {
    std::ostringstream out;
    out << "| Vision | Closest thing and wall tile (at least " << fixed(minThingToWall, 0)
        << ") | Closest two things (at least " << fixed(minThingToThing, 0)
        << ") | Least contrast against the floor (at least " << fixed(minFloorContrast, 1)
        << ":1) |\n|---|---|---|---|\n";
    for (const VisionFigures& f : figures)
        out << "| " << visionName(f.vision) << " | " << f.thingToWall.first << " / "
            << f.thingToWall.second << ": " << fixed(f.thingToWall.value, 1) << " | "
            << f.thingToThing.first << " / " << f.thingToThing.second << ": "
            << fixed(f.thingToThing.value, 1) << " | " << f.floor.first << ": "
            << fixed(f.floor.value, 2) << ":1 |\n";
    return out.str();
}

// The scale must be at least 1. With scale 6 and 21 pictures the gap is 12, the cell 60 and the
// bar 18, which makes the sheet 68 + 21 * 72 = 1580 wide and 4 * 102 + 12 = 420 high.
Sheet drawSheet(const std::vector<BoardPicture>& pictures, int scale) {
    // Each cell: the picture enlarged, a bar of its mean colour, a gap; a
    // column of labels (the vision's name) on the left.
    const int gap = scale * 2, cell = 10 * scale, bar = scale * 3;
    // Room for seven 8-pixel characters; the longest vision name has six. A longer name would run
    // into the first picture.
    const int labelWidth = 8 * 7 + gap;
    const int columns = int(pictures.size());
    Sheet sheet;
    sheet.width = labelWidth + columns * (cell + gap);
    sheet.height = int(allVisions.size()) * (cell + bar + 2 * gap) + gap;
    sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 0);
    for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    // Has no bounds check, so the sizes above and the offsets below must change together. It
    // leaves alpha alone, which was set to 255 beforehand.
    auto put = [&](int x, int y, const Linear& c) {
        std::uint8_t* p = &sheet.rgba[(std::size_t(y) * sheet.width + x) * 4];
        p[0] = encoded(c.r);
        p[1] = encoded(c.g);
        p[2] = encoded(c.b);
    };
    for (std::size_t v = 0; v < allVisions.size(); ++v) {
        const Vision vision = allVisions[v];
        const int top = gap + int(v) * (cell + bar + 2 * gap);
        const std::string name = visionName(vision);
        // A glyph is 8 bytes, one for each row, with the highest bit leftmost. The text is centred
        // on the picture's height: for a cell of 60 it starts 26 rows below top.
        for (std::size_t k = 0; k < name.size(); ++k)
            for (int row = 0; row < 8; ++row)
                for (int bit = 0; bit < 8; ++bit)
                    if (font8x8[std::uint8_t(name[k]) * 8 + row] & (0x80 >> bit))
                        put(int(k) * 8 + bit, top + cell / 2 - 4 + row, {1, 1, 1});
        for (int i = 0; i < columns; ++i) {
            const BoardPicture& picture = pictures[std::size_t(i)];
            const int left = labelWidth + i * (cell + gap);
            for (int y = 0; y < 10 * scale; ++y)
                for (int x = 0; x < 10 * scale; ++x) {
                    // The integer divisions repeat each source pixel as a scale by scale block. At
                    // scale 6, y = 13 and x = 25 read row 2, column 4, which is pixel 24.
                    const int index = picture.pixels[std::size_t(y / scale) * 10 + x / scale];
                    put(left + x, top + y, clipped(simulate(linearOfIndex(index), vision)));
                }
            const Linear mean = meanColour(picture, vision);
            // The bar's height includes one blank strip of scale pixels beneath the picture. At
            // scale 6 that leaves 6 black rows, then 12 rows of colour.
            for (int y = 0; y < bar - scale; ++y)
                for (int x = 0; x < cell; ++x) put(left + x, top + cell + scale + y, mean);
        }
    }
    return sheet;
}

namespace {

// Each char goes through std::uint8_t first, since a signed char of 0x80 or more would otherwise
// spread its sign over the higher bytes. The caller makes sure that four bytes are there.
std::uint32_t big32(const std::string& bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
}

}  // namespace

Sheet readScreenshot(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto refuse = [&](const std::string& why) {
        return std::runtime_error(file.string() + ": " + why);
    };
    if (!in && !in.eof()) throw refuse("cannot be read");
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        throw refuse("not a PNG");
    Sheet picture;
    std::string packed;
    // A chunk is 4 bytes of length, 4 of type, the data and a 4-byte checksum, hence the 12. The
    // loop condition also keeps the subtraction in the length check from wrapping below zero.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = big32(bytes, at);
        if (length > bytes.size() - at - 12) throw refuse("a chunk runs past the end");
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "IHDR") {
            if (length != 13) throw refuse("a damaged header");
            picture.width = int(big32(bytes, at + 8));
            picture.height = int(big32(bytes, at + 12));
            // These bytes are the bit depth 8, colour type 2 (RGB), and zero for compression,
            // filter method and interlacing. The explicit length 5 is needed because the literal
            // contains zero bytes.
            if (bytes.compare(at + 16, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0)
                throw refuse("not 8-bit RGB as the game writes its screenshots");
            // A size too large for int turns negative and is refused here too. The limit keeps the
            // buffer for the unpacked rows to about 50 MB.
            if (picture.width <= 0 || picture.height <= 0 || picture.width > 4096 ||
                picture.height > 4096)
                throw refuse("an odd size");
        } else if (type == "IDAT") {
            // The data chunks are parts of a single zlib stream, so they are joined before
            // unpacking and not unpacked one by one.
            packed += bytes.substr(at + 8, length);
        }
        at += 12 + length;
    }
    if (picture.width == 0) throw refuse("no header");
    // A stored row is one filter byte followed by three bytes a pixel: 961 bytes for a width of
    // 320.
    const std::size_t row = 1 + 3 * std::size_t(picture.width);
    std::string raw(row * std::size_t(picture.height), '\0');
    uLongf rawSize = uLongf(raw.size());
    // The data must fill the buffer exactly. Too much makes uncompress fail, and too little shows
    // in rawSize, which it sets to the number of bytes written.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                   reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())) != Z_OK ||
        rawSize != raw.size())
        throw refuse("damaged picture data");
    picture.rgba.reserve(std::size_t(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        // Filter type 0 means the bytes are plain colour values. Other types store differences
        // from neighbouring pixels, which the copy below does not undo.
        if (raw[std::size_t(y) * row] != 0)
            throw refuse("filtered rows, not the game's screenshot");
        for (int x = 0; x < picture.width; ++x) {
            for (int k = 0; k < 3; ++k)
                picture.rgba.push_back(
                    std::uint8_t(raw[std::size_t(y) * row + 1 + 3 * std::size_t(x) + k]));
            picture.rgba.push_back(255);
        }
    }
    return picture;
}

// A first pass finds the sheet's size, a second one draws. Two 320 x 200 shots give 4 * 328 - 8 =
// 1304 by 2 * 208 - 8 = 408. No screenshots give an empty sheet.
Sheet drawVisions(const std::vector<Sheet>& screenshots) {
    const int gap = 8;
    Sheet sheet;
    for (const Sheet& shot : screenshots) {
        sheet.width = std::max(sheet.width, int(allVisions.size()) * (shot.width + gap) - gap);
        sheet.height += shot.height + gap;
    }
    if (!screenshots.empty()) sheet.height -= gap;
    sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 0);
    for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    int top = 0;
    for (const Sheet& shot : screenshots) {
        for (std::size_t v = 0; v < allVisions.size(); ++v) {
            // Columns follow this shot's own width, so shots of different widths do not line up,
            // and the rest of a narrower row stays black.
            const int left = int(v) * (shot.width + gap);
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x) {
                    const std::uint8_t* from = &shot.rgba[(std::size_t(y) * shot.width + x) * 4];
                    // Each pixel is simulated on its own, and encoded clips whatever leaves the
                    // screen's range.
                    const Linear seen =
                        simulate(linearOf(from[0], from[1], from[2]), allVisions[v]);
                    std::uint8_t* to =
                        &sheet.rgba[(std::size_t(top + y) * sheet.width + left + x) * 4];
                    to[0] = encoded(seen.r);
                    to[1] = encoded(seen.g);
                    to[2] = encoded(seen.b);
                }
        }
        top += shot.height + gap;
    }
    return sheet;
}

}  // namespace vt3::colours
