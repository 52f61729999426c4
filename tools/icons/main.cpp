// vt3-icons SPRITE OUT_DIR SIZE...: the desktop icons of the game's ball:
// OUT_DIR/SIZExSIZE.png for every SIZE, and OUT_DIR/scalable.svg. Sizes up to
// 32 are the sprite in whole pixels, larger ones the drawn ball.
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "icons.h"
#include "pc/host_file.h"

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    try {
        vt3::replaceHostFile(path, bytes);
    } catch (const vt3::HostFileError& e) {
        throw std::runtime_error("cannot write " + path.string() + ": " + e.what());
    }
}

// Up to this size the sprite's own pixels, at least four screen pixels each
// from 32 on, read better than a drawn ball.
constexpr int largestPixelIcon = 32;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: vt3-icons SPRITE OUT_DIR SIZE...\n";
        return 2;
    }
    try {
        using namespace vt3::icons;
        const Picture ball = cropToContent(readSprite(argv[1]));
        const std::filesystem::path outDir = argv[2];
        std::filesystem::create_directories(outDir);
        for (int i = 3; i < argc; ++i) {
            const int size = std::atoi(argv[i]);
            const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
            const Image icon = size <= largestPixelIcon ? toImage(enlarge(ball, size))
                                                        : drawDiscs(ballDiscs(), size);
            writeFile(outDir / name, pngBytes(icon));
        }
        writeFile(outDir / "scalable.svg", svgText(ballDiscs()));
    } catch (const std::exception& error) {
        std::cerr << "vt3-icons: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
