// A Pc on a TestHost with empty game and user directories, and readers of
// what its screens show, for the emulated PC's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "pc/pc.h"
#include "run/temporary_dir.h"
#include "test_host.h"

namespace vt3::test {

class PcTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = std::make_unique<TemporaryDir>("vt3-pc-test");
        dir = scratch->path;
        std::filesystem::create_directories(dir / "game");
        std::filesystem::create_directories(dir / "user");
        makePc(host);
    }
    void TearDown() override {
        pc.reset();
        scratch.reset();
    }
    void makePc(Host& h) {
        pc.reset();
        pc = std::make_unique<Pc>(h, dir / "game", dir / "user");
        Pc::setCurrent(pc.get());
    }

    // A screen row as the headless runner prints it, trailing blanks cut.
    std::string rowText(int row) const {
        std::istringstream lines(pc->screenText());
        std::string line;
        for (int r = 1; r <= row; ++r) std::getline(lines, line);
        return line;
    }
    std::pair<int, int> cursor() const {
        return {pc->display().cursorRow, pc->display().cursorColumn};
    }

    TestHost host;
    std::unique_ptr<TemporaryDir> scratch;
    std::filesystem::path dir;
    std::unique_ptr<Pc> pc;
};

}  // namespace vt3::test
