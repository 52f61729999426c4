// The help viewer: vthelp.txt in a frame on the text screen, 22 lines at a
// time, scrolled with the up and down arrows.
#include "screens/help.h"

#include <array>

#include "assets/game_state.h"

namespace vt3 {

namespace {

// Shows a text file in a scrolling window. The file is read into numbered slots and closed, the
// frame is drawn once, and then a loop repaints the inside and waits for a key. The arrow keys
// move helpTop and ask for a repaint; Escape switches back to graphics mode, after which the
// caller has to draw its own screen again.
constexpr int helpSlots = 100;
constexpr int windowRows = 22;
// The window reads slots helpTop to helpTop + 21, so a value above 79 would index past slot 100.
constexpr int lowestTop = 78;  // the lowest window shows lines 78 to 99

std::string repeated(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

}  // namespace

void showHelp() {
    setTextMode();
    openForReading(game.basePath + "vthelp.txt");
    // Slot 0 stays unused, so slot numbers equal line numbers. Slots a short file does not fill
    // stay empty and show as blank rows.
    std::array<std::string, helpSlots + 1> helpLines;  // slots 1 to 100
    int count = 0;
    // A file of more than 100 lines: the rest is not read.
    while (!atEndOfFile() && count < helpSlots) {
        count += 1;
        helpLines[static_cast<std::size_t>(count)] = readLine();
    }
    closeAllFiles();

    setTextWindow(1, 25);
    clearScreen();
    const char horizontal = static_cast<char>(196);
    const char vertical = static_cast<char>(179);
    // The frame is 80 columns wide: 1 + 29 + 20 + 29 + 1 here, and 1 + 18 + 42 + 18 + 1 at the
    // bottom.
    printText(static_cast<char>(218) + repeated(horizontal, 29) + " Vask Trolmy 3 Help " +
                  repeated(horizontal, 29) + static_cast<char>(191),
              LineEnd);
    for (int row = 2; row <= 23; ++row) {
        moveCursor(static_cast<float>(row));
        printText(vertical + repeated(' ', 78) + vertical, LineEnd);
    }
    printText(static_cast<char>(192) + repeated(horizontal, 18) +
                  " Use the up and down arrow keys to scroll " + repeated(horizontal, 18) +
                  static_cast<char>(217),
              LineEnd);

    int helpTop = 1;
    bool redraw = true;
    for (;;) {
        if (redraw) {
            for (int row = 2; row < 2 + windowRows; ++row) {
                moveCursor(static_cast<float>(row), 2);
                // Blanked first, or a short line would leave the tail of the longer one shown
                // there before.
                printText(repeated(' ', 78), LineEnd);
                moveCursor(static_cast<float>(row), 2);
                printText(helpLines[static_cast<std::size_t>(helpTop + row - 2)], LineEnd);
            }
        }
        do {
            game.lastKey = pollKey();
        } while (game.lastKey.empty());
        // A key that moves nothing, such as up at the first line, then causes no repaint.
        redraw = false;
        if (game.lastKey == game.keyUp) {
            if (helpTop > 1) {
                helpTop -= 1;
                redraw = true;
            }
        } else if (game.lastKey == game.keyDown) {
            if (helpTop < lowestTop) {
                helpTop += 1;
                redraw = true;
            }
        } else if (game.lastKey == game.keyEscape) {
            setGraphicsMode();
            return;
        }
    }
}

}  // namespace vt3
