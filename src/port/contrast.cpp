// The high-contrast view.
#include "port/contrast.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "assets/game_state.h"
#include "assets/level.h"
#include "pc/numbers.h"
#include "pc/palette.h"
#include "pc/pc.h"

namespace vt3 {

namespace {

// White for the colours a reader sees as light, black for the others
// (relative luminance of the sRGB colour above 0.2: middle grey and up).
const std::array<std::uint8_t, 256>& blackOrWhite() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        const auto linear = [](std::uint8_t v) {
            const double c = v / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        for (std::size_t i = 0; i < t.size(); ++i) {
            const Rgb& c = vgaPalette[i];
            const double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
            t[i] = y > 0.2 ? contrast::text : contrast::floor;
        }
        return t;
    }();
    return table;
}

// The colour of what a cell holds; the floor's for an empty cell.
std::uint8_t colourOf(TileCode code) {
    switch (code) {
        case Wall: return contrast::wall;
        case GoalUp:
        case GoalDown:
        case GoalLeft:
        case GoalRight: return contrast::goal;
        case Portal: return contrast::portal;
        case FunnelUp:
        case FunnelDown:
        case FunnelLeft:
        case FunnelRight: return contrast::funnel;
        case Empty:
        case BallStart:
        case HiddenTrap: return contrast::text;  // only words are drawn there
    }
    return contrast::text;
}

}  // namespace

namespace {

constexpr int cell = 10;

// Paints what stands in a cell in `colour`: the shape of `sprite` (11 x 11
// with a blank top row and left column, drawn on the cell's corner, so a
// cell's picture is the 10 x 10 one pixel right of and below that corner),
// or the whole cell without one.
void paint(Picture& picture, int column, int row, const Sprite* sprite, std::uint8_t colour) {
    for (int y = 1; y <= cell; ++y) {
        for (int x = 1; x <= cell; ++x) {
            const bool inShape = !sprite || (x < sprite->width && y < sprite->height &&
                                             sprite->pixels[std::size_t(y * sprite->width + x)]);
            if (inShape)
                picture.pixels[std::size_t(row * cell + y) * Pc::width +
                               std::size_t(column * cell + x)] = colour;
        }
    }
}

// Whether `picture` holds `sprite` in a cell as the game draws it on black
// (the sprite's blank top row and left column, where the neighbours' last
// ones reach, left out).
bool holds(const Picture& picture, int column, int row, const Sprite& sprite) {
    if (sprite.width != cell + 1 || sprite.height != cell + 1) return false;
    for (int y = 1; y <= cell; ++y)
        for (int x = 1; x <= cell; ++x)
            if (picture.at(column * cell + x, row * cell + y) !=
                sprite.pixels[std::size_t(y * sprite.width + x)])
                return false;
    return true;
}

// The title screen's walls plain, its ball and goal in their colours: each
// cell of the title's picture that holds what the title map puts there,
// when nearly all of them do (the title is on the screen; words may stand
// over a cell or two).
void paintTitle(Picture& picture, const Picture& original) {
    struct Thing {
        int column, row;
        const Sprite* sprite;
        std::uint8_t colour;
    };
    std::vector<Thing> found;
    int cells = 0;
    for (int row = 0; row < TitleMap::rows; ++row) {
        for (int column = 0; column < TitleMap::columns; ++column) {
            const float code = game.titleMap.at(column, row);
            const Sprite* sprite = code == 1   ? &game.titleTile
                                   : code == 2 ? &game.ballSprite
                                   : code == 3 ? &game.goalLeftSprite
                                               : nullptr;
            if (!sprite) continue;
            ++cells;
            if (!holds(original, column, row, *sprite)) continue;
            if (code == 1) found.push_back({column, row, nullptr, contrast::wall});
            if (code == 2) found.push_back({column, row, sprite, contrast::ball});
            if (code == 3) found.push_back({column, row, sprite, contrast::goal});
        }
    }
    if (cells == 0 || found.size() * 10 < std::size_t(cells) * 9) return;
    for (const Thing& t : found) paint(picture, t.column, t.row, t.sprite, t.colour);
}

}  // namespace

void ContrastView::apply(Picture& picture) const {
    const auto& light = blackOrWhite();
    const bool graphics = picture.width == Pc::width && picture.height == Pc::height;
    const bool board = boardShown_ && graphics;
    const Picture original = picture;
    for (std::uint8_t& p : picture.pixels) p = light[p];
    if (graphics && !board) paintTitle(picture, original);
    if (!board) return;
    const Picture words = picture;

    // The play area drawn again from what the board holds, each thing in
    // the shape of its sprite.
    const auto pixel = [&](int x, int y) -> std::uint8_t& {
        return picture.pixels[std::size_t(y) * Pc::width + std::size_t(x)];
    };
    const auto paintCell = [&](int column, int row, const Sprite* sprite, std::uint8_t colour) {
        paint(picture, column, row, sprite, colour);
    };
    // Only words are kept off the cells: the play area's top row and left
    // column of pixels, and what lies below and right of it.
    for (int y = 0; y < Pc::height; ++y) {
        for (int x = 0; x < Pc::width; ++x) {
            const bool inCells =
                x >= 1 && x <= Board::columns * cell && y >= 1 && y <= Board::rows * cell;
            if (!inCells) pixel(x, y) = contrast::floor;
        }
    }
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column) {
            const TileCode code = game.board.at(column, row);
            paintCell(column, row, nullptr, code == Wall ? contrast::wall : contrast::floor);
            if (code != Wall && code != Empty && code != BallStart && code != HiddenTrap)
                paintCell(column, row, spriteOfTile(code), colourOf(code));
        }
    }
    const int ballColumn = int(wholeNumber(game.ballColumn));
    const int ballRow = int(wholeNumber(game.ballRow));
    if (Board::inPlayArea(ballColumn, ballRow))
        paintCell(ballColumn, ballRow, &game.ballSprite, contrast::ball);

    const auto onFloor = [&](int column, int row) {
        if (!Board::inPlayArea(column, row)) return true;
        if (column == ballColumn && row == ballRow) return false;
        const TileCode code = game.board.at(column, row);
        return code == Empty || code == BallStart || code == HiddenTrap;
    };
    // Words over the board (the status line) stay words: every text cell
    // that holds a character, in white on black.
    const std::string text = Pc::current().screenText();
    int textRow = 0, textColumn = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++textRow;
            textColumn = 0;
            ++i;
            continue;
        }
        // One character in UTF-8; ¤ (C2 A4) is a picture's cell, not a character.
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const bool character = c != ' ' && text.compare(i, length, "\xc2\xa4") != 0;
        if (character && textRow < Pc::height / 8 && textColumn < Pc::width / 8) {
            for (int y = textRow * 8; y < textRow * 8 + 8; ++y) {
                for (int x = textColumn * 8; x < textColumn * 8 + 8; ++x) {
                    // Over the floor only: a wall's pattern may look like a
                    // character.
                    if (x >= 1 && y >= 1 && !onFloor((x - 1) / cell, (y - 1) / cell)) continue;
                    const std::size_t at = std::size_t(y) * Pc::width + std::size_t(x);
                    picture.pixels[at] = words.pixels[at];
                }
            }
        }
        ++textColumn;
        i += length;
    }
}

}  // namespace vt3
