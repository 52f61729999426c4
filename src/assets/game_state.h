// The one record that all of the game's routines share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/pc.h"

namespace vt3 {

enum TileCode : std::uint8_t {
    Empty = 0,
    Wall = 1,
    BallStart = 2,
    GoalUp = 3,
    HiddenTrap = 4,
    GoalDown = 5,
    GoalLeft = 6,
    GoalRight = 7,
    Portal = 8,
    FunnelUp = 9,
    FunnelDown = 10,
    FunnelLeft = 11,
    FunnelRight = 12,
};

// One cell of the board, counted from 0 at the top left.
struct Cell {
    int column = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// 32 x 21 cells: columns -1 to 30 and rows -1 to 19. A level fills the play
// area, columns 0 to 29 and rows 0 to 18; the ring around it stays Empty so
// that looking at the neighbour of an edge cell stays inside the storage.
struct Board {
    static constexpr int columns = 30;
    static constexpr int rows = 19;
    std::array<std::array<TileCode, columns + 2>, rows + 2> cells{};

    static bool inPlayArea(int column, int row) {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    }
    static bool inStorage(int column, int row) {
        return column >= -1 && column <= columns && row >= -1 && row <= rows;
    }
    TileCode& at(int column, int row) { return cells[row + 1][column + 1]; }
    TileCode at(int column, int row) const { return cells[row + 1][column + 1]; }
};

// The title picture: 31 x 12 digit codes.
struct TitleMap {
    static constexpr int columns = 31;
    static constexpr int rows = 12;
    std::array<std::array<float, columns>, rows> cells{};
    float& at(int column, int row) { return cells[row][column]; }
    float at(int column, int row) const { return cells[row][column]; }
};

constexpr int lastLevel = 22;
using PasswordTable = std::array<std::string, lastLevel + 1>;

struct GameState {
    std::string keyUp, keyDown, keyLeft, keyRight, keyEscape;
    float level = 0;
    float theme = 0;
    float lives = 0;  // -1 stands for infinite lives
    Board board;
    Sprite goalLeftSprite, ballSprite, themeTile;
    float ballColumn = 0, ballRow = 0;
    float startColumn = 0, startRow = 0;
    float gameSpeed = 0;
    Sprite goalRightSprite, goalUpSprite, goalDownSprite, portalSprite, titleTile;
    Sprite funnelUpSprite, funnelDownSprite, funnelLeftSprite, funnelRightSprite;
    TitleMap titleMap;
    std::string lastKey;
    PasswordTable passwordTable;
    std::string basePath;
};

// The one instance, zeroed when the program starts.
extern GameState game;

// A number's decimal text as it goes into a file name: its numberText
// without the blank that stands before a non-negative number.
std::string decimalText(float value);

// The tile theme of a level: the whole number nearest to level / 2 + 0.3.
float themeOfLevel(float level);

}  // namespace vt3
