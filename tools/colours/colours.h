// How the board's pictures look to players with each kind of colour vision.
//
// Every picture is measured by its mean colour: each pixel that is not the
// floor's colour 0 is taken through the VGA palette into linear light, through
// the vision's simulation, and averaged; the mean is clipped to the screen's
// range and compared in CIELAB with the CIEDE2000 difference. The things the
// ball meets (ball, goals, portal, funnels) must stay apart from every wall
// tile and from one another, and bright enough against the black floor, in
// normal vision and for each full dichromacy.
//
// The dichromacies are simulated with the matrices of G. M. Machado,
// M. M. Oliveira and L. A. F. Fernandes, "A Physiologically-based Model for
// Simulation of Color Vision Deficiency", IEEE Transactions on Visualization
// and Computer Graphics 15(6), 2009, at severity 1.0, applied to linear RGB.
// CIEDE2000 follows G. Sharma, W. Wu and E. N. Dalal, "The CIEDE2000
// Color-Difference Formula: Implementation Notes, Supplementary Test Data,
// and Mathematical Observations", Color Research and Application 30(1), 2005.
// Contrast is the ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vt3::colours {

enum class Vision { Normal, Protan, Deutan, Tritan };
inline constexpr std::array<Vision, 4> allVisions = {Vision::Normal, Vision::Protan, Vision::Deutan,
                                                     Vision::Tritan};
const char* visionName(Vision vision);

// Linear-light RGB, 0 to 1 on the screen (a simulation may leave the range).
struct Linear {
    double r = 0, g = 0, b = 0;
};
struct Lab {
    double l = 0, a = 0, b = 0;
};

Linear linearOf(std::uint8_t r, std::uint8_t g, std::uint8_t b);  // from sRGB
Linear linearOfIndex(int index);                                  // through the VGA palette
Linear simulate(const Linear& colour, Vision vision);
Linear clipped(const Linear& colour);
std::uint8_t encoded(double linear);  // to an 8-bit sRGB value, clipped
Lab labOf(const Linear& colour);      // D65 white, the colour clipped first
double ciede2000(const Lab& first, const Lab& second);
double luminance(const Linear& colour);  // relative luminance, clipped first
double contrastRatio(const Linear& first, const Linear& second);

// What a picture is on the board.
enum class Kind { Ball, Goal, Portal, Funnel, Wall };
const char* kindName(Kind kind);

struct BoardPicture {
    std::string file;   // "ball.gfx", "3.gfx"
    std::string label;  // "ball", "goal left", "wood"
    Kind kind = Kind::Wall;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // colour indices, row by row
};

// The ball, the four goals, the portal, the four funnels and the eleven wall
// tiles, read from the game's data directory. Throws std::runtime_error when
// one is missing or damaged.
std::vector<BoardPicture> readBoardPictures(const std::filesystem::path& dataDir);

// The mean colour of the picture's drawn pixels (all but colour 0) as seen
// with the vision, clipped to the screen's range.
Linear meanColour(const BoardPicture& picture, Vision vision);

inline constexpr double minThingToWall = 15;   // CIEDE2000
inline constexpr double minThingToThing = 20;  // CIEDE2000, things of different kinds
inline constexpr double minFloorContrast = 4.5;

struct Pair {
    std::string first, second;  // labels
    double value = 0;
};
struct VisionFigures {
    Vision vision = Vision::Normal;
    Pair thingToWall;   // the closest thing and wall tile
    Pair thingToThing;  // the closest two things of different kinds
    Pair floor;         // the thing of least contrast against the floor ("floor" second)
};

std::vector<VisionFigures> measure(const std::vector<BoardPicture>& pictures);

// One line for each figure below its threshold; empty when all pass.
std::vector<std::string> shortfalls(const std::vector<VisionFigures>& figures);

// The table `vt3-colours report` prints.
std::string reportText(const std::vector<VisionFigures>& figures);

// An RGBA sheet: one row of pictures for each vision, each picture enlarged
// `scale` times with its mean colour as a bar beneath it, on the floor's black.
struct Sheet {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
Sheet drawSheet(const std::vector<BoardPicture>& pictures, int scale);

// Screenshots as the game writes them (8-bit RGB, unfiltered rows), read
// back; throws std::runtime_error for any other PNG. One row for each
// screenshot, one column for each vision.
Sheet readScreenshot(const std::filesystem::path& file);
Sheet drawVisions(const std::vector<Sheet>& screenshots);

}  // namespace vt3::colours
