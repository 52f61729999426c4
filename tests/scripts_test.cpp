// Plays every script in tests/scripts with the headless runner and compares
// what it prints with the expected output checked in beside it.
//
// A script's first lines may say how to run it:
//   # options: --clock 23:59:58 --data fixtures/NAME   (paths relative to tests/)
//   # home: fixtures/NAME     (files copied into the fresh home directory first)
//   # status: 1               (the exit status expected)
// Set VT3_UPDATE_EXPECTED=1 to write the .expected files instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace fs = std::filesystem;
using namespace vt3::test;

namespace {

std::string header(const std::string& script, const std::string& key) {
    std::istringstream lines(script);
    std::string line;
    const std::string prefix = "# " + key + ":";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0) {
            std::string value = line.substr(prefix.size());
            while (!value.empty() && value.front() == ' ') value.erase(value.begin());
            return value;
        }
    }
    return {};
}

std::vector<fs::path> scripts() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::path(VT3_TESTS_DIR) / "scripts")) {
        if (entry.path().extension() == ".script") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class Script : public testing::TestWithParam<fs::path> {};

TEST_P(Script, PrintsWhatIsExpected) {
    const fs::path script = GetParam();
    const std::string text = readFile(script);
    const std::string statusText = header(text, "status");
    const int expectedStatus = statusText.empty() ? 0 : std::atoi(statusText.c_str());
    vt3::TemporaryDir home("vt3-home");
    if (const std::string files = header(text, "home"); !files.empty()) {
        fs::copy(fs::path(VT3_TESTS_DIR) / files, home.path, fs::copy_options::recursive);
    }
    const Vt3Run run =
        runVt3("--home '" + home.path.string() + "' " + header(text, "options"), text);
    fs::path expectedFile = script;
    expectedFile.replace_extension(".expected");
    if (std::getenv("VT3_UPDATE_EXPECTED")) writeFile(expectedFile, run.out);
    EXPECT_EQ(run.status, expectedStatus) << run.out;
    EXPECT_EQ(run.out, readFile(expectedFile)) << "from " << script;
}

INSTANTIATE_TEST_SUITE_P(Headless, Script, testing::ValuesIn(scripts()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
