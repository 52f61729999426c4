// Game over: the ball rolls along a row while the words appear letter by
// letter to low random tones, then a wipe takes them away. It runs by the
// clock and reads no keys.
#include "screens/game_over.h"

#include <cmath>

#include "assets/game_state.h"
#include "pc/numbers.h"

namespace vt3 {

namespace {

constexpr float ballY = 102;

struct Step {
    float fromX, toX;
    const char* letter;
    float column;
};

const Step steps[] = {
    {101, 111, "G", 14}, {111, 120, "a", 15}, {120, 128, "m", 16},
    {128, 136, "e", 17}, {136, 144, " ", 18}, {144, 152, "O", 19},
    {152, 160, "v", 20}, {160, 168, "e", 21}, {168, 176, "r", 22},
};

void waitMoreThan(float seconds) {
    const float start = clockSeconds();
    while (secondsBetween(start, clockSeconds()) <= seconds) {
    }
}

void beat() {
    waitMoreThan(0.1f);
    playTone(std::floor(randomUnit() * 5 + 38), 1);
}

}  // namespace

void showGameOver() {
    clearScreen();
    moveCursor(10);
    if (game.level > 1) {
        printText("Password for level", NoLineEnd);
        printNumber(game.level, NoLineEnd);
        printText(": ", NoLineEnd);
        printText(game.passwordTable[static_cast<std::size_t>(wholeNumber(game.level))], LineEnd);
    }
    drawSprite(101, ballY, game.ballSprite);
    beat();
    for (const Step& step : steps) {
        drawSprite(step.fromX, ballY, game.ballSprite);
        drawSprite(step.toX, ballY, game.ballSprite);
        moveCursor(14, step.column);
        printText(step.letter, LineEnd);
        beat();
    }
    for (float v = 100; v <= 186; v += 2) {
        drawLine(v, 100, v, 114, 0);
        drawLine(v - 1, 100, v - 1, 114, 0);
        waitMoreThan(0.0001f);
    }
    game.level = 1;
    game.lives = 5;
    game.theme = 1;
}

}  // namespace vt3
