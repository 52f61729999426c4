// Reading a sprite file: the pixels are plotted at (1,1)-(10,10) and the
// 11 x 11 block from (0,0) is captured, so its top row and left column are
// colour 0 and it covers exactly one cell when drawn on a 10-pixel pitch.
#include "assets/sprites.h"

#include "pc/numbers.h"

namespace vt3 {

void loadSprite(const std::string& fileName, Sprite& target) {
    openForReading(fileName);
    for (int y = 1; y <= 10; ++y) {
        const std::string line = readItem();
        for (int x = 1; x <= 10; ++x) {
            const std::size_t first = static_cast<std::size_t>(3 * x - 3);
            const std::string field = first < line.size() ? line.substr(first, 3) : std::string();
            plotPixel(static_cast<float>(x), static_cast<float>(y), lowByte(textNumber(field)));
        }
    }
    closeAllFiles();
    captureSprite(0, 0, 10, 10, target);
}

}  // namespace vt3
