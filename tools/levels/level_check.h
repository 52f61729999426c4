// Checking level files: what in a file changes what the game reads, the
// board as the game's own loadLevel reads it on a headless PC, and what the
// solver finds on that board.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/picture.h"
#include "port/board_check.h"
#include "port/solver.h"

namespace vt3::levels {

// Things in a level file's text that make the game read something other
// than what the lines show, line by line (lines count from 1).
std::vector<std::string> formatProblems(const std::string& fileBytes);

// A headless PC that has run the game's start-up loader once (sprites,
// basePath) and then loads any level file with the game's own loadLevel.
class GamePc {
public:
    // `spriteDir`: the game directory with the sprites, screen.gfx and speed.dat;
    // `levelPack`: a level pack over it, as the game's --levels lays it, whose
    // tiles the loads show.
    explicit GamePc(const std::filesystem::path& spriteDir,
                    const std::optional<std::filesystem::path>& levelPack = std::nullopt);
    ~GamePc();
    GamePc(const GamePc&) = delete;
    GamePc& operator=(const GamePc&) = delete;

    struct Loaded {
        bool ok = false;
        std::string error;  // the PC's run-time error when the load failed
        Board board;
        std::vector<Cell> ballStarts;  // BallStart cells in reading order
        Cell start;                    // where the game starts the ball
    };
    // Loads `levelFile` as the game would load a level of `theme`.
    Loaded load(const std::filesystem::path& levelFile, float theme);
    // The screen: 320 x 200 colour indices after a load.
    Picture screen() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

struct LevelReport {
    std::string name;  // "7" or the file name
    std::filesystem::path file;
    bool loaded = false;
    Board board;  // as the game reads it (when loaded)
    Cell start;
    bool hasBall = false;
    Solution solution;                  // when loaded and with a ball
    Difficulty difficulty;              // when solved
    std::vector<std::string> tags;      // short names of the problems, for the table
    std::vector<std::string> problems;  // one sentence each

    bool ok() const { return problems.empty(); }
};

// The theme the game shows with a level file: from a name N.lev with N from
// 1 to 22 as the game derives it, else 1.
float themeOfFile(const std::filesystem::path& levelFile);

LevelReport checkLevel(GamePc& pc, const std::string& name, const std::filesystem::path& file,
                       float theme);

// One line per level, then the details of every level with problems.
void printReports(std::ostream& out, const std::vector<LevelReport>& reports);

}  // namespace vt3::levels
