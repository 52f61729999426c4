// The game's state as text.
#include "assets/state_text.h"

#include "assets/level.h"
#include "pc/numbers.h"

namespace vt3 {

// Only the mode comes from the display; everything else is read from the state passed in, not from
// the global game. Infinite lives appear as their number, not as a word.
std::string stateText(const GameState& state, const Display& display) {
    return "level=" + plainNumberText(state.level) + " theme=" + plainNumberText(state.theme) +
           " lives=" + plainNumberText(state.lives) + " speed=" + plainNumberText(state.gameSpeed) +
           " ball=" + plainNumberText(state.ballColumn) + "," + plainNumberText(state.ballRow) +
           " start=" + plainNumberText(state.startColumn) + "," + plainNumberText(state.startRow) +
           " mode=" + (display.textMode ? "text" : "graphics");
}

std::string boardText(const Board& board) {
    std::string text;
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column) {
            const int code = board.at(column, row);
            // The range check keeps the index inside tileCharacters: a TileCode is stored in a
            // byte, which can hold values above 12. Such a cell shows as '?', so the row keeps its
            // 30 characters.
            text += code >= 0 && code <= 12 ? tileCharacters[code] : '?';
        }
        // The last row ends with a newline too.
        text += '\n';
    }
    return text;
}

std::string endStateText(const GameState& state) {
    return "level=" + plainNumberText(state.level) + " lives=" + plainNumberText(state.lives);
}

}  // namespace vt3
