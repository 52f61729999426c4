// Reading the screen as text: text cells as they are, graphics cells by the
// pixel pattern of the 8 x 8 font's glyphs.
#include "pc/screen_text.h"

#include <cstdint>
#include <map>

#include "pc/cp437.h"
#include "pc/font.h"

namespace vt3 {

namespace {

// Which character a graphics-mode cell shows, found by its pixel pattern.
const std::map<std::uint64_t, int>& glyphPatterns() {
    // Built on the first call and kept for the rest of the run; later calls return the same map.
    static const std::map<std::uint64_t, int> patterns = [] {
        std::map<std::uint64_t, int> map;
        // Counting down lets a lower code overwrite a higher one with the same glyph.
        for (int code = 255; code >= 1; --code) {  // the lowest code wins
            std::uint64_t pattern = 0;
            // Row 0 ends in the top byte, the same order in which cellText gathers its pixels.
            for (int row = 0; row < 8; ++row) pattern = (pattern << 8) | font8x8[code * 8 + row];
            if (pattern != 0) map[pattern] = code;
        }
        return map;
    }();
    return patterns;
}

}  // namespace

std::string cellText(const Display& display, int row, int column) {
    if (display.textMode) {
        // Row 2, column 3 gives textColumnsText + 2.
        const std::size_t at = std::size_t(row - 1) * Pc::textColumnsText + std::size_t(column - 1);
        return cp437ToUtf8(display.text[at].character);
    }
    int colour = 0;
    bool mixed = false;
    std::uint64_t pattern = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t pixel =
                display.graphics[((row - 1) * 8 + y) * Pc::width + (column - 1) * 8 + x];
            // Shifting before the colour test gives background pixels their 0 bit, so 64 pixels
            // fill the word exactly.
            pattern <<= 1;
            if (pixel == 0) continue;
            // Pixels 3, 0, 5 set this at the 5: zeros are skipped, so 5 meets the remembered 3.
            if (colour != 0 && pixel != colour) mixed = true;
            colour = pixel;
            pattern |= 1;
        }
    }
    if (colour == 0) return " ";
    const auto& patterns = glyphPatterns();
    const auto found = patterns.find(pattern);
    // The pattern holds no colours, so a two-coloured glyph would otherwise match.
    if (mixed || found == patterns.end()) return "\u00a4";
    return cp437ToUtf8(static_cast<std::uint8_t>(found->second));
}

std::string screenText(const Display& display) {
    const int columns = display.textMode ? Pc::textColumnsText : Pc::textColumnsGraphics;
    std::string text;
    for (int row = 1; row <= Pc::textRows; ++row) {
        std::string line;
        for (int column = 1; column <= columns; ++column) line += cellText(display, row, column);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // A blank row still adds its line end, keeping row numbers aligned.
        text += line + '\n';
    }
    return text;
}

}  // namespace vt3
