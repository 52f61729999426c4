// Start-up: find the game's directory from a directory listing, set the keys
// and the first level, read the speed, the sprites, a random title tile and
// the title map, and fill the password table.
#include "assets/loader.h"

#include <string>

#include "assets/game_state.h"
#include "assets/passwords.h"
#include "assets/sprites.h"

namespace vt3 {

namespace {

// The scratch file the listing is written to: one character, code 148.
const std::string directoryListing(1, static_cast<char>(148));

struct SpriteFile {
    const char* name;
    bool withBasePath;
    Sprite GameState::*target;
};

const SpriteFile spriteFileNames[] = {
    {"ball.gfx", true, &GameState::ballSprite},
    {"goall.gfx", true, &GameState::goalLeftSprite},
    {"goalr.gfx", true, &GameState::goalRightSprite},
    {"goalu.gfx", true, &GameState::goalUpSprite},
    {"goald.gfx", true, &GameState::goalDownSprite},
    {"portal.gfx", true, &GameState::portalSprite},
    {"funnelu.gfx", false, &GameState::funnelUpSprite},
    {"funneld.gfx", false, &GameState::funnelDownSprite},
    {"funnell.gfx", false, &GameState::funnelLeftSprite},
    {"funnelr.gfx", false, &GameState::funnelRightSprite},
};

}  // namespace

void readGameSpeed() {
    openForReading(game.basePath + "speed.dat");
    game.gameSpeed = readNumber();
    closeAllFiles();
}

void readTitleMap() {
    openForReading(game.basePath + "screen.gfx");
    for (int y = 0; y < TitleMap::rows; ++y) {
        const std::string mapLine = readItem();
        for (int x = 0; x < TitleMap::columns; ++x) {
            const std::size_t at = static_cast<std::size_t>(x);
            game.titleMap.at(x, y) = static_cast<float>(
                textNumber(at < mapLine.size() ? mapLine.substr(at, 1) : std::string()));
        }
    }
}

void runStartupLoader() {
    clearScreen();
    printText("Loading files...", LineEnd);

    runCommand("dir *.* > " + directoryListing);
    openForReading(directoryListing);
    std::string line;
    for (int i = 0; i < 4; ++i) line = readLine();
    // The fourth line names the directory from its 15th character on.
    game.basePath = (line.size() > 14 ? line.substr(14, 50) : std::string()) + "\\";

    game.keyUp = std::string(1, '\0') + "H";
    game.keyDown = std::string(1, '\0') + "P";
    game.keyLeft = std::string(1, '\0') + "K";
    game.keyRight = std::string(1, '\0') + "M";
    game.keyEscape = std::string(1, '\x1b');
    game.level = 1;
    game.theme = themeOfLevel(game.level);
    game.lives = 5;
    closeAllFiles();

    readGameSpeed();

    setGraphicsMode();
    for (const SpriteFile& file : spriteFileNames) {
        loadSprite(file.withBasePath ? game.basePath + file.name : std::string(file.name),
                   game.*file.target);
    }
    const float tile = static_cast<float>(static_cast<int>(randomUnit() * 11.0f) + 1);
    loadSprite(game.basePath + decimalText(tile) + ".gfx", game.titleTile);

    closeAllFiles();
    readTitleMap();
    fillPasswordTable();
}

}  // namespace vt3
