// Both programs tell the one version of the build.
#include <gtest/gtest.h>

#include <string>

#include "run_vt3.h"

namespace vt3 {
namespace {

TEST(Version, BothProgramsPrintTheBuildsVersion) {
    for (const std::string program : {"vt3", "vt3-levels"}) {
        const test::Vt3Run run =
            test::runCommandLine("'" + std::string(VT3_BINARY_DIR) + "/" + program + "' --version");
        EXPECT_EQ(run.status, 0) << program;
        EXPECT_EQ(run.out, program + " " + VT3_VERSION + "\n");
    }
}

}  // namespace
}  // namespace vt3
