#pragma once

// What the replay tests share: vt3's command line run from the tests folder,
// and a scratch folder to record runs in and verify replays from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace vt3::test {

// The command line of vt3 with `options`, run from the tests folder, and
// stopped after two minutes if it has not ended (status 124).
inline std::string vt3Command(const std::string& options) {
    return "cd '" + std::string(VT3_TESTS_DIR) + "' && timeout 120 '" +
           std::string(VT3_BINARY_DIR) + "/vt3' " + options;
}

class ReplayFiles : public testing::Test {
protected:
    explicit ReplayFiles(const char* scratch) : dir_(scratch) {}

    // Records `script` run with `options` (after --home HOME when `home` is
    // given); the replay's text. The run ends with `status`.
    std::string recordRun(const std::string& script, const std::string& options, int status = 0,
                          const std::filesystem::path& home = {}) {
        const std::filesystem::path file = dir_.path / "recorded.vt3replay";
        std::string line;
        if (!home.empty()) line += "--home '" + home.string() + "' ";
        line += "--record '" + file.string() + "' " + options;
        const Vt3Run run = runVt3(line, script);
        EXPECT_EQ(run.status, status) << run.out;
        return readFile(file);
    }
    // Writes `text` as a replay and plays it back headless with --verify.
    Vt3Run verify(const std::string& text, const std::string& options = {}) {
        const std::filesystem::path file = dir_.path / "replay.vt3replay";
        writeFile(file, text);
        return runCommandLine(
            vt3Command("--headless --replay '" + file.string() + "' --verify " + options));
    }

    TemporaryDir dir_;
};

}  // namespace vt3::test
