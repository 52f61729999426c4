// The title screen: the picture from the title map, the title, the menu and
// the game speed; the only place the program ends.
#include "screens/title.h"

#include "assets/game_state.h"
#include "pc/ascii.h"
#include "screens/extras.h"
#include "screens/help.h"
#include "screens/password_entry.h"

namespace vt3 {

namespace {

// Draws the title screen, then polls the keyboard until play starts or the program ends. A key
// goes to the extras first, then to Escape and the speed arrows, and last to the menu letters in
// either case. A return from showTitleScreen means play at game.level, while quitting saves the
// speed and does not return. The titleShown flag, set on entry, keeps saveSpeedAsQuitting from
// writing anything before that.
struct TitleText {
    float row, column;
    float colour;  // 0: keep the colour set before
    const char* text;
};

// Order matters: an entry with colour 0 takes the colour of those above it, so "T" shares 2 with
// "V", and all after "ask" stay in 7.
const TitleText titleTexts[] = {
    {3, 23, 2, "V"},
    {4, 23, 0, "T"},
    {3, 24, 7, "ask"},
    {4, 24, 0, "rolmy 3"},
    {1, 19, 0, "Dast Pelvar presents.."},
    {11, 22, 0, "[P]assword"},
    {10, 22, 0, "[S]tart Game"},
    {12, 22, 0, "[Q]uit"},
    {13, 22, 0, "[I]nstructions"},
    {16, 10, 0, "Speed of the Game"},
    {17, 3, 0, "The lower the number the faster"},
};

void writeSpeed() {
    moveCursor(19, 15);
    printText(std::string(1, '\x11'), NoLineEnd);
    printNumber(game.gameSpeed, NoLineEnd);
    printText(std::string(1, '\x10'), LineEnd);
}

// The old number is blanked first because a shorter one would leave digits behind, as when 1000
// becomes 900.
void renewSpeed() {
    moveCursor(19, 15);
    printText(std::string(24, ' '), LineEnd);
    writeSpeed();
}

void drawTitleScreen() {
    clearScreen();
    for (int row = 0; row < TitleMap::rows; ++row) {
        for (int column = 0; column < TitleMap::columns; ++column) {
            // Cells are 10 pixels apart, so column 3 of row 2 is drawn at 30, 20. A code other
            // than 1, 2 or 3 leaves the cell as cleared.
            const float code = game.titleMap.at(column, row);
            const float x = static_cast<float>(10 * column);
            const float y = static_cast<float>(10 * row);
            if (code == 1) drawSprite(x, y, game.titleTile);
            if (code == 2) drawSprite(x, y, game.ballSprite);
            if (code == 3) drawSprite(x, y, game.goalLeftSprite);
        }
    }
    for (const TitleText& text : titleTexts) {
        if (text.colour != 0) setTextColour(text.colour);
        moveCursor(text.row, text.column);
        printText(text.text, LineEnd);
    }
    writeSpeed();
    extras::titleDrawn();
}

bool titleShown = false;

void saveSpeed() {
    closeAllFiles();
    openForWriting(game.basePath + "speed.dat");
    writeNumber(game.gameSpeed);
    closeAllFiles();
}

[[noreturn]] void quit() {
    saveSpeed();
    exitProgram();
}

}  // namespace

void saveSpeedAsQuitting() {
    if (titleShown) saveSpeed();
}

void showTitleScreen() {
    titleShown = true;
    clearScreen();
    resetFiles();
    drawTitleScreen();
    for (;;) {
        const std::string key = pollKey();
        if (key.empty()) continue;
        // A key taken here skips the tests below; unless it starts play, the screen is drawn
        // afresh.
        if (bool startPlay = false; extras::titleKey(key, startPlay)) {
            if (startPlay) return;
            drawTitleScreen();
            continue;
        }
        if (key == game.keyEscape) quit();
        // At 0 the key changes nothing: 100 steps down to 0 and stays there.
        if (key == game.keyLeft && game.gameSpeed > 0) {
            game.gameSpeed -= 100;
            renewSpeed();
            continue;
        }
        if (key == game.keyRight) {
            game.gameSpeed += 100;
            renewSpeed();
            continue;
        }
        const std::string letter = lowerAscii(key);
        if (letter == "s") return;
        if (letter == "p") {
            enterPassword();
            if (game.level > 2) return;
            drawTitleScreen();
        } else if (letter == "q") {
            quit();
        } else if (letter == "l") {
            playTone(500, 1);
            playTone(700, 2);
            game.lives = -1;
        } else if (letter == "i") {
            showHelp();
            drawTitleScreen();
        }
    }
}

}  // namespace vt3
