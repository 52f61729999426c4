// Loading a level: the theme tile, then the level file row by row, each cell
// stored in the board and drawn at once.
#include "assets/level.h"

#include "assets/sprites.h"
#include "pc/numbers.h"

namespace vt3 {

// The letters are tested before the number conversion because codes 10 to 12 have two digits while
// a cell has one character. So "b" gives FunnelLeft, 11, and "7" falls through to GoalRight.
TileCode tileCodeOf(const std::string& character) {
    if (character == "a") return FunnelDown;
    if (character == "b") return FunnelLeft;
    if (character == "c") return FunnelRight;
    // A single character's number is 0 to 9, and every one of those is a code.
    return static_cast<TileCode>(wholeNumber(textNumber(character)));
}

// The pointers lead into the shared game record, so a theme tile loaded later shows at the next
// draw without asking again.
const Sprite* spriteOfTile(TileCode code) {
    switch (code) {
        case Wall: return &game.themeTile;
        case BallStart: return &game.ballSprite;
        case GoalUp: return &game.goalUpSprite;
        case GoalDown: return &game.goalDownSprite;
        case GoalLeft: return &game.goalLeftSprite;
        case GoalRight: return &game.goalRightSprite;
        case Portal: return &game.portalSprite;
        case FunnelUp: return &game.funnelUpSprite;
        case FunnelDown: return &game.funnelDownSprite;
        case FunnelLeft: return &game.funnelLeftSprite;
        case FunnelRight: return &game.funnelRightSprite;
        // Both codes draw nothing, so a hidden trap is in the board but leaves no mark on the
        // screen.
        case Empty:
        case HiddenTrap: return nullptr;
    }
    return nullptr;
}

// The caller sets game.level, game.theme and game.basePath first; the theme is not worked out
// here. Level 3 with theme 2 reads 3.lev and 2.gfx.
void loadLevel() {
    const std::string levelFile = game.basePath + decimalText(game.level) + ".lev";
    const std::string tileFile = game.basePath + decimalText(game.theme) + ".gfx";

    clearScreen();
    // This routine returns with its level file open, as readTitleMap does with its own, so open
    // files are closed before the next is read.
    closeAllFiles();
    loadSprite(tileFile, game.themeTile);
    // loadSprite plots the tile in the top-left corner to capture it; this wipes those pixels
    // before the board is drawn.
    clearScreen();

    openForReading(levelFile);
    for (int y = 0; y < Board::rows; ++y) {
        const std::string line = readItem();
        for (int x = 0; x < Board::columns; ++x) {
            const std::size_t at = static_cast<std::size_t>(x);
            // A line shorter than 30 characters gives empty strings for its missing cells, as
            // substr throws when the start lies past the end.
            const TileCode code = tileCodeOf(at < line.size() ? line.substr(at, 1) : std::string());
            game.board.at(x, y) = code;
            if (const Sprite* sprite = spriteOfTile(code)) {
                drawSprite(static_cast<float>(10 * x), static_cast<float>(10 * y), *sprite);
            }
            // With several ball starts the last one in reading order wins; with none, the earlier
            // position stays.
            if (code == BallStart) {
                game.ballColumn = game.startColumn = static_cast<float>(x);
                game.ballRow = game.startRow = static_cast<float>(y);
            }
        }
    }
}

}  // namespace vt3
