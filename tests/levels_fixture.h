// What the level tool's tests share: a game directory of plain sprites, the
// fixture levels, and a test that loads and checks them with the tool.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level_check.h"
#include "port/solver.h"
#include "run/temporary_dir.h"

namespace vt3::levels_test {

namespace fs = std::filesystem;
using levels::Cell;
using levels::MoveEnd;

inline const fs::path fixtures = fs::path(VT3_TESTS_DIR) / "fixtures" / "levels";

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A game directory with plain one-colour sprites, a blank title map and a
// speed file: all the start-up loader needs, without the shipped pictures.
// The colours tell the pictures apart on the screen.
struct SpriteDir {
    vt3::TemporaryDir scratch{"vt3-levels-test"};
    fs::path path = scratch.path;
    static constexpr int ballColour = 40;
    static constexpr int tileColour(int theme) { return 100 + theme; }

    SpriteDir() {
        const char* names[] = {"goall",   "goalr",   "goalu",   "goald",  "portal",
                               "funnelu", "funneld", "funnell", "funnelr"};
        sprite("ball", ballColour);
        int colour = 41;
        for (const char* name : names) sprite(name, colour++);
        for (int theme = 1; theme <= 11; ++theme) sprite(std::to_string(theme), tileColour(theme));
        std::string map;
        for (int row = 0; row < 12; ++row) map += std::string(31, '0') + "\r\n";
        writeBytes(path / "screen.gfx", map);
        writeBytes(path / "speed.dat", " 0\r\n");
    }
    void sprite(const std::string& name, int colour) const {
        char field[4];
        std::snprintf(field, sizeof field, "%03d", colour);
        std::string line;
        for (int i = 0; i < 10; ++i) line += field;
        std::string text;
        for (int i = 0; i < 10; ++i) text += line + "\r\n";
        writeBytes(path / (name + ".gfx"), text);
    }
};

inline std::string rowText(const Board& board, int row) {
    static const char codes[] = "0123456789abc";
    std::string text;
    for (int column = 0; column < Board::columns; ++column) text += codes[board.at(column, row)];
    return text;
}

inline bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

class LevelsTest : public ::testing::Test {
protected:
    SpriteDir sprites;
    levels::GamePc pc{sprites.path};

    levels::LevelReport check(const std::string& name) {
        return levels::checkLevel(pc, name, fixtures / name, 1);
    }
    // The board and start as the game reads the fixture.
    levels::GamePc::Loaded load(const std::string& name) {
        levels::GamePc::Loaded loaded = pc.load(fixtures / name, 1);
        EXPECT_TRUE(loaded.ok) << name << ": " << loaded.error;
        return loaded;
    }
};

inline void expectEnd(const MoveEnd& end, MoveEnd::Kind kind, Cell cell) {
    EXPECT_EQ(end.kind, kind);
    EXPECT_EQ(end.cell, cell) << "at " << levels::cellText(end.cell) << ", expected "
                              << levels::cellText(cell);
}

}  // namespace vt3::levels_test
