// The emulated PC's tables and formats: code page 437 and its letter case,
// the converted fonts, the VGA palette and PNG screenshots.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "host/png.h"
#include "pc/ascii.h"
#include "pc/cp437.h"
#include "pc/font.h"
#include "pc/palette.h"
#include "run/temporary_dir.h"

namespace vt3 {
namespace {

TEST(Cp437, FoldsTheCaseOfAToZOnly) {
    // The neighbours of the letters and the accented letters (Ä 142, ä 132) stay.
    EXPECT_EQ(lowerAscii("@AMZ[`amz{\x8e\x84"), "@amz[`amz{\x8e\x84");
    // Where char is signed, the last two are negative, so the range test must hold for negative
    // values too.
    for (const char c : {'@', '[', '`', '{', '\x84', '\x8e'}) EXPECT_EQ(upperAscii(c), c);
    EXPECT_EQ(upperAscii('a'), 'A');
    EXPECT_EQ(upperAscii('z'), 'Z');
}

TEST(Cp437, MapsCodesToTheirUnicodeCharacters) {
    struct Case {
        int code;
        char32_t unicode;
        const char* utf8;
    };
    const Case cases[] = {
        {'A', U'A', "A"},   {1, 0x263A, "☺"},   {3, 0x2665, "♥"},        {31, 0x25BC, "▼"},
        {127, 0x2302, "⌂"}, {128, 0x00C7, "Ç"}, {148, 0x00F6, "ö"},      {219, 0x2588, "█"},
        {224, 0x03B1, "α"}, {254, 0x25A0, "■"}, {255, 0x00A0, "\u00A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(cp437ToUnicode(std::uint8_t(c.code)), c.unicode);
        EXPECT_EQ(cp437ToUtf8(std::uint8_t(c.code)), c.utf8);
        // Reading back must give a single byte, however many bytes the UTF-8 form has.
        EXPECT_EQ(utf8ToCp437(c.utf8), std::string(1, char(c.code)));
    }
    // Code 0 stands apart from the table because it does not round trip: its blank reads back as
    // 32.
    EXPECT_EQ(cp437ToUtf8(std::uint8_t(0)), " ");  // an empty cell shows blank
}

TEST(Cp437, EveryCodeRoundTripsThroughUtf8AndUnknownsBecomeQuestionMarks) {
    std::string all;
    // Starts at 1, as code 0 is shown as a blank. The counter is an int because a char could not
    // reach 256.
    for (int c = 1; c < 256; ++c) all += char(c);
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(all)), all);
    // The euro sign is well formed but not in the code page, so its three bytes give one question
    // mark. The literal is split after \xff because the c would otherwise be read as another
    // hexadecimal digit.
    EXPECT_EQ(utf8ToCp437("a€b\xff"
                          "c\xe2\x82"),
              "a?b?c??");                    // a cut-off character: one ? a byte
    EXPECT_EQ(utf8ToCp437("\r\n"), "\r\n");  // control characters keep their codes
}

// A glyph is found by its code times its size, 8 or 16 bytes, with one byte for each row of eight
// pixels.
TEST(Fonts, WereConvertedWithAll256Glyphs) {
    auto glyph8 = [](int c) {
        return std::vector<std::uint8_t>(font8x8 + c * 8, font8x8 + c * 8 + 8);
    };
    auto glyph16 = [](int c) {
        return std::vector<std::uint8_t>(font8x16 + c * 16, font8x16 + c * 16 + 16);
    };
    auto blank = [](const std::vector<std::uint8_t>& g) {
        return std::all_of(g.begin(), g.end(), [](auto b) { return b == 0; });
    };
    // The letters are cast to int because the braced list needs one type for all its elements.
    for (int c : {int('A'), int('B'), 1, 254}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(blank(glyph8(c)));
        EXPECT_FALSE(blank(glyph16(c)));
    }
    // Two letters that differ show that the table is not one glyph repeated.
    EXPECT_NE(glyph8('A'), glyph8('B'));
    EXPECT_NE(glyph16('A'), glyph16('B'));
    EXPECT_TRUE(blank(glyph8(' ')));
    EXPECT_TRUE(blank(glyph16(' ')));
    // The full block sits at 219 in code page order, to the last glyph.
    EXPECT_EQ(glyph8(219), std::vector<std::uint8_t>(8, 0xFF));
    EXPECT_EQ(glyph16(219), std::vector<std::uint8_t>(16, 0xFF));
}

// The VGA holds six bits a channel, and the expected values are on the scale to 255: 42 of 63
// becomes 170, and 5 becomes 20.
TEST(Palette, IsTheVgaDefault) {
    struct Case {
        int index;
        Rgb rgb;
    };
    const Case cases[] = {{0, {0, 0, 0}},       {1, {0, 0, 170}},      {6, {170, 85, 0}},
                          {7, {170, 170, 170}}, {15, {255, 255, 255}}, {17, {20, 20, 20}},
                          {40, {255, 0, 0}},    {255, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(vgaPalette[c.index].r, c.rgb.r);
        EXPECT_EQ(vgaPalette[c.index].g, c.rgb.g);
        EXPECT_EQ(vgaPalette[c.index].b, c.rgb.b);
    }
}

// Reads four bytes, highest first, as PNG stores its numbers. Each goes through uint8_t because a
// negative char would otherwise fill the higher bits with ones. The caller makes sure that four
// bytes are there.
std::uint32_t big32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
}

TEST(Png, WritesTheTrueColoursOfThePalette) {
    const TemporaryDir scratch("vt3-png-test");
    const auto path = scratch.path / "shot.png";
    // Six different colours, so that swapped pixels or rows would show.
    const std::uint8_t indices[] = {1, 2, 15, 40, 0, 7};
    const Picture picture{3, 2, {std::begin(indices), std::end(indices)}};
    writePng(path, picture);
    std::ifstream in(path, std::ios::binary);
    std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();

    // 33 bytes are the signature (8) and the whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC).
    // The test stops here if they are missing, as the reads below index into them.
    ASSERT_GT(file.size(), 33u);
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(file.substr(12, 4), "IHDR");
    // The width follows the signature, the chunk's length and its type: 8 + 4 + 4 = 16.
    EXPECT_EQ(big32(file, 16), 3u);
    EXPECT_EQ(big32(file, 20), 2u);
    EXPECT_EQ(file[24], 8);  // bits
    EXPECT_EQ(file[25], 2);  // RGB
    // Every chunk's CRC holds.
    std::string pixels;
    // A chunk is length, type, data and CRC, so the next one starts 12 + length bytes on.
    for (std::size_t at = 8; at < file.size();) {
        std::uint32_t length = big32(file, at);
        // Must come before the CRC is worked out, which would otherwise read past the end on a
        // wrong length.
        ASSERT_LE(at + 12 + length, file.size());
        // Points at the type, not the data, because the CRC covers both but leaves out the length.
        // The data begins at bytes + 4.
        const auto* bytes = reinterpret_cast<const Bytef*>(file.data() + at + 4);
        EXPECT_EQ(crc32(0, bytes, length + 4), big32(file, at + 8 + length));
        if (file.substr(at + 4, 4) == "IDAT") {
            // Room to spare for the 20 bytes expected. uncompress takes the room in size and
            // leaves the real length there.
            std::string raw(64, '\0');
            uLongf size = raw.size();
            ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, bytes + 4, length),
                      Z_OK);
            // Replaces what was there, so the test counts on one IDAT chunk that holds the whole
            // compressed stream.
            pixels = raw.substr(0, size);
        }
        at += 12 + length;
    }
    // Each of the two rows is a filter byte and three pixels of three bytes, 20 bytes in all.
    ASSERT_EQ(pixels.size(), 2u * (1 + 3 * 3));
    for (int i = 0; i < 6; ++i) {
        // Rows are 10 bytes apart and the 1 steps over the filter byte: pixel 4 is row 1, column
        // 1, at 10 + 1 + 3 = 14. Comparing the bytes directly with the palette works only for rows
        // stored unfiltered.
        std::size_t at = std::size_t(i / 3) * 10 + 1 + std::size_t(i % 3) * 3;
        SCOPED_TRACE(i);
        EXPECT_EQ(std::uint8_t(pixels[at]), vgaPalette[indices[i]].r);
        EXPECT_EQ(std::uint8_t(pixels[at + 1]), vgaPalette[indices[i]].g);
        EXPECT_EQ(std::uint8_t(pixels[at + 2]), vgaPalette[indices[i]].b);
    }
    EXPECT_THROW(writePng(std::filesystem::path("/nonexistent-dir/x.png"), picture),
                 std::runtime_error);
}

TEST(Png, ANewShotIsNeverWrittenOverANameOrThroughALink) {
    namespace fs = std::filesystem;
    const TemporaryDir scratch("vt3-png-test");
    const Picture picture{1, 1, {3}};
    const fs::path outside = scratch.path / "outside";
    fs::create_directory(scratch.path / "home");
    const fs::path shot = scratch.path / "home" / "shot.png";
    // A link that leads nowhere, a link to a file, a file, a directory.
    fs::create_symlink(outside, shot);
    EXPECT_FALSE(writeNewPng(shot, picture));
    // exists() follows links, so a check of that kind would take the dangling link for a free
    // name, and an ordinary open would then create the target.
    EXPECT_FALSE(fs::exists(outside));
    std::ofstream(outside) << "precious";
    EXPECT_FALSE(writeNewPng(shot, picture));
    // Removes the link itself and not its target, so the check of "precious" below still has its
    // file.
    fs::remove(shot);
    // The temporary stream closes at the end of the statement, so the three bytes are in the file
    // before the next call.
    std::ofstream(shot) << "old";
    EXPECT_FALSE(writeNewPng(shot, picture));
    EXPECT_FALSE(writeNewPng(scratch.path / "home", picture));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_EQ(fs::file_size(shot), 3u);
    ASSERT_TRUE(writeNewPng(scratch.path / "home" / "new.png", picture));
    EXPECT_GT(fs::file_size(scratch.path / "home" / "new.png"), 33u);
    // The reason alone: the caller names the file.
    try {
        writePng(fs::path("/nonexistent-dir/x.png"), picture);
        // Reached only if writePng returns without throwing, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).find("nonexistent"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vt3
