// vt3-colours: how the board's pictures look in normal vision and to players
// with each kind of colour blindness.
//
//   vt3-colours report [DATA_DIR]          the closest pairs and the least
//                                          contrast for each vision; exit
//                                          status 1 when one is too low
//   vt3-colours sheet OUT.png [DATA_DIR]   every picture in the four visions
//   vt3-colours visions OUT.png SHOT.png... the game's screenshots (`shot` of
//                                          the headless runner, vt3-levels
//                                          render) in the four visions
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>

#include "colours.h"
#include "icons.h"
#include "pc/host_file.h"

namespace {

constexpr const char* usage =
    "usage: vt3-colours report [DATA_DIR]\n"
    "       vt3-colours sheet OUT.png [DATA_DIR]\n"
    "       vt3-colours visions OUT.png SHOT.png...\n"
    "The ball, goals, portal and funnels are measured by the mean colour of\n"
    "their pixels in normal vision and under full protan, deutan and tritan\n"
    "simulation: each must stay at least 15 (CIEDE2000) from every wall tile\n"
    "and 20 from the other things, and have 4.5:1 contrast with the floor.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace vt3::colours;
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::cout << usage;
        return 0;
    }
    auto write = [](const char* file, const Sheet& drawn) {
        vt3::icons::Image image{drawn.width, drawn.height, drawn.rgba};
        try {
            vt3::replaceHostFile(file, vt3::icons::pngBytes(image));
        } catch (const vt3::HostFileError& e) {
            throw std::runtime_error(std::string("cannot write ") + file + ": " + e.what());
        }
    };
    if (argc >= 4 && !std::strcmp(argv[1], "visions")) {
        try {
            std::vector<Sheet> shots;
            for (int i = 3; i < argc; ++i) shots.push_back(readScreenshot(argv[i]));
            write(argv[2], drawVisions(shots));
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "vt3-colours: " << error.what() << "\n";
            return 1;
        }
    }
    const bool report = argc >= 2 && argc <= 3 && !std::strcmp(argv[1], "report");
    const bool sheet = argc >= 3 && argc <= 4 && !std::strcmp(argv[1], "sheet");
    if (!report && !sheet) {
        std::cerr << usage;
        return 2;
    }
    const char* dataArg =
        report ? (argc == 3 ? argv[2] : nullptr) : (argc == 4 ? argv[3] : nullptr);
    const std::filesystem::path data = dataArg ? dataArg : VT3_SOURCE_DATA_DIR;
    try {
        const std::vector<BoardPicture> pictures = readBoardPictures(data);
        if (report) {
            const std::vector<VisionFigures> figures = measure(pictures);
            std::cout << reportText(figures);
            const std::vector<std::string> lines = shortfalls(figures);
            for (const std::string& line : lines) std::cout << "too close: " << line << "\n";
            return lines.empty() ? 0 : 1;
        }
        write(argv[2], drawSheet(pictures, 6));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "vt3-colours: " << error.what() << "\n";
        return 1;
    }
}
