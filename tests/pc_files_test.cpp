// The host hears of every file the PC writes, once it is complete, and of
// nothing else: a host that keeps the user's files elsewhere (the browser's
// storage) saves them then, before the game goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "pc/error.h"
#include "pc_fixture.h"

namespace vt3::test {
namespace {

class PcFilesTest : public PcTest {
protected:
    void SetUp() override {
        PcTest::SetUp();
        host.filesWrittenHook = [this] {
            std::ifstream in(dir / "user" / "speed.dat", std::ios::binary);
            heard.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        };
    }
    std::vector<std::string> heard;  // speed.dat's bytes at each filesWritten
};

TEST_F(PcFilesTest, TheHostHearsOfEveryFileWrittenWhenItIsComplete) {
    std::ofstream(dir / "game" / "speed.dat", std::ios::binary) << " 300 \r\n";
    openForReading("speed.dat");
    EXPECT_EQ(readNumber(), 300);
    closeAllFiles();
    resetFiles();  // nothing open
    EXPECT_TRUE(heard.empty()) << "reading and closing wrote nothing";

    openForWriting("speed.dat");
    writeNumber(200);
    EXPECT_TRUE(heard.empty()) << "not before the file is closed";
    closeAllFiles();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], " 200 \r\n");

    runCommand("dir *.* > \x94");
    EXPECT_EQ(heard.size(), 1u) << "the listing is kept in memory: nothing to save";

    openForWriting("speed.dat");
    writeNumber(100);
    EXPECT_THROW(exitProgram(), ProgramExit);
    ASSERT_EQ(heard.size(), 2u) << "the program's end closes the file first";
    EXPECT_EQ(heard[1], " 100 \r\n");
}

}  // namespace
}  // namespace vt3::test
