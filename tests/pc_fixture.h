// A Pc on a TestHost with empty game and user directories, and readers of
// what its screens show, for the emulated PC's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/font.h"
#include "platform/pc.h"
#include "test_host.h"

namespace vt3::test {

class PcTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("vt3-pc-test-" + std::to_string(rd()));
        std::filesystem::create_directories(dir / "game");
        std::filesystem::create_directories(dir / "user");
        makePc(host);
    }
    void TearDown() override {
        pc.reset();
        std::filesystem::remove_all(dir);
    }
    void makePc(Host& h) {
        pc.reset();
        pc = std::make_unique<Pc>(h, dir / "game", dir / "user");
        Pc::setCurrent(pc.get());
    }

    // The character a graphics-mode cell shows: ' ' when all colour 0, '?'
    // when it is not exactly one printable glyph in one colour on colour 0.
    char graphicsCell(int row, int column) const {
        const std::uint8_t* g = pc->display().graphics;
        auto at = [&](int x, int y) {
            return g[(std::size_t(row - 1) * 8 + y) * Pc::width + (column - 1) * 8 + x];
        };
        std::uint8_t ink = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (at(x, y)) ink = at(x, y);
        if (ink == 0) return ' ';
        for (int c = 33; c < 127; ++c) {
            bool same = true;
            for (int y = 0; y < 8 && same; ++y)
                for (int x = 0; x < 8 && same; ++x)
                    same = at(x, y) == ((font8x8[c * 8 + y] & (0x80 >> x)) ? ink : 0);
            if (same) return char(c);
        }
        return '?';
    }
    // A screen row as text, trailing blanks cut.
    std::string rowText(int row) const {
        Display d = pc->display();
        std::string s;
        int columns = d.textMode ? Pc::textColumnsText : Pc::textColumnsGraphics;
        for (int c = 1; c <= columns; ++c)
            s += d.textMode ? char(d.text[(row - 1) * Pc::textColumnsText + (c - 1)].character)
                            : graphicsCell(row, c);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    std::pair<int, int> cursor() const {
        return {pc->display().cursorRow, pc->display().cursorColumn};
    }

    TestHost host;
    std::filesystem::path dir;
    std::unique_ptr<Pc> pc;
};

}  // namespace vt3::test
