// The board's pictures in normal vision and to colour-blind players: the
// colour science against published figures, and the shipped pictures against
// the distances every player needs to tell the things on the board apart.
#include "colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/png.h"
#include "pc/palette.h"
#include "run/temporary_dir.h"

namespace {

using namespace vt3::colours;

// Pairs from the supplementary test data of Sharma, Wu and Dalal (2005),
// chosen for the formula's awkward cases: hue angles either side of 0 and
// 180 degrees, a grey, a large difference and colours near black.
TEST(Colours, CiedeTwoThousandMatchesThePublishedTestData) {
    struct Case {
        Lab first, second;
        double expected;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ciede2000(c.first, c.second), c.expected, 5e-5);
        EXPECT_NEAR(ciede2000(c.second, c.first), c.expected, 5e-5);
    }
}

TEST(Colours, SimulationsKeepGreysAndSeparateWhatEachVisionLoses) {
    // Every vision sees white as white and black as black...
    for (Vision vision : allVisions) {
        const Linear white = simulate({1, 1, 1}, vision);
        EXPECT_NEAR(white.r, 1, 1e-3) << visionName(vision);
        EXPECT_NEAR(white.g, 1, 1e-3) << visionName(vision);
        EXPECT_NEAR(white.b, 1, 1e-3) << visionName(vision);
    }
    // ...but red and green, the VGA palette's 40 and 48, come close for the
    // red-green dichromacies and stay far apart otherwise; cyan and green
    // (52 and 48) close up for tritans only.
    auto apart = [](int first, int second, Vision vision) {
        return ciede2000(labOf(simulate(linearOfIndex(first), vision)),
                         labOf(simulate(linearOfIndex(second), vision)));
    };
    EXPECT_GT(apart(40, 48, Vision::Normal), 60);
    EXPECT_GT(apart(40, 48, Vision::Tritan), 60);
    EXPECT_LT(apart(40, 48, Vision::Protan), apart(40, 48, Vision::Normal) / 2);
    EXPECT_LT(apart(40, 48, Vision::Deutan), apart(40, 48, Vision::Normal) / 2);
    for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Deutan})
        EXPECT_LT(apart(52, 48, Vision::Tritan), apart(52, 48, vision) / 3) << visionName(vision);
    // A protan sees less light in red: pure red against black drops from
    // about 5.3:1 to about 3.3:1.
    EXPECT_NEAR(contrastRatio(linearOfIndex(40), linearOfIndex(0)), 5.25, 0.01);
    EXPECT_NEAR(contrastRatio(simulate(linearOfIndex(40), Vision::Protan), linearOfIndex(0)), 3.28,
                0.01);
}

TEST(Colours, TheMeanSkipsTheFloorColour) {
    BoardPicture picture{"x.gfx", "x", Kind::Ball, 10, 10, std::vector<std::uint8_t>(100, 0)};
    picture.pixels[0] = 15;  // one white pixel, 99 of the floor
    const Linear mean = meanColour(picture, Vision::Normal);
    EXPECT_NEAR(mean.r, 1, 1e-9);
    EXPECT_NEAR(mean.g, 1, 1e-9);
    EXPECT_NEAR(mean.b, 1, 1e-9);
}

std::vector<BoardPicture> shipped() { return readBoardPictures(VT3_SOURCE_DATA_DIR); }

BoardPicture& named(std::vector<BoardPicture>& pictures, const std::string& label) {
    auto it = std::find_if(pictures.begin(), pictures.end(),
                           [&](const BoardPicture& p) { return p.label == label; });
    if (it == pictures.end()) throw std::runtime_error("no picture " + label);
    return *it;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(Colours, EveryPlayerTellsTheShippedThingsFromTheWallsAndEachOther) {
    const std::vector<VisionFigures> figures = measure(shipped());
    ASSERT_EQ(figures.size(), allVisions.size());
    EXPECT_EQ(joined(shortfalls(figures)), "") << reportText(figures);
}

// The check itself: pictures that break each rule are caught, and named.
TEST(Colours, ACloseOrDarkThingIsCaught) {
    struct Case {
        const char* what;
        const char* thing;
        int colour;            // the thing painted in this one colour
        const char* expected;  // a line of the shortfalls must hold this
    };
    std::vector<BoardPicture> pictures = shipped();
    const std::vector<std::uint8_t> brick = named(pictures, "brick").pixels;
    const Case cases[] = {
        {"a ball in the brick tile's colours", "ball", -1, "ball and the brick tile are 0.0 apart"},
        {"a dark grey portal", "portal", 8, "portal has"},
        {"a funnel as white as a goal's lips", "funnel up", 15, "funnel up"},
    };
    for (const Case& c : cases) {
        std::vector<BoardPicture> changed = pictures;
        BoardPicture& thing = named(changed, c.thing);
        if (c.colour < 0)
            thing.pixels = brick;
        else
            for (std::uint8_t& p : thing.pixels)
                if (p) p = std::uint8_t(c.colour);
        const std::string found = joined(shortfalls(measure(changed)));
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.what << ":\n" << found;
    }
}

// The game's own screenshots come back pixel for pixel, and in the four
// visions side by side; a damaged file is refused with its name.
TEST(Colours, ScreenshotsAreReadBackAndShownInEveryVision) {
    vt3::TemporaryDir dir("vt3-colours");
    vt3::Picture shot{3, 2, {0, 40, 15, 52, 12, 8}};
    const std::filesystem::path file = dir.path / "shot.png";
    vt3::writePng(file, shot);
    const Sheet read = readScreenshot(file);
    ASSERT_EQ(read.width, 3);
    ASSERT_EQ(read.height, 2);
    for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
        const vt3::Rgb& c = vt3::vgaPalette[shot.pixels[i]];
        EXPECT_EQ(read.rgba[4 * i], c.r) << i;
        EXPECT_EQ(read.rgba[4 * i + 1], c.g) << i;
        EXPECT_EQ(read.rgba[4 * i + 2], c.b) << i;
    }
    const Sheet all = drawVisions({read, read});
    ASSERT_EQ(all.width, 4 * 3 + 3 * 8);
    ASSERT_EQ(all.height, 2 * 2 + 8);
    auto red = [&](int x, int y) { return all.rgba[(std::size_t(y) * all.width + x) * 4]; };
    EXPECT_EQ(red(1, 0), 255);          // the red pixel, in normal vision
    EXPECT_LT(red(3 + 8 + 1, 0), 200);  // a protan sees it dim
    EXPECT_EQ(red(1, 2 + 8), 255);      // the second screenshot's row

    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case damaged[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"not a PNG", "GIF89a" + bytes},
        {"empty", ""},
    };
    for (const Case& c : damaged) {
        const std::filesystem::path bad = dir.path / "bad.png";
        std::ofstream(bad, std::ios::binary) << c.bytes;
        try {
            readScreenshot(bad);
            ADD_FAILURE() << c.what << ": read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("bad.png"), std::string::npos) << c.what;
        }
    }
}

}  // namespace
