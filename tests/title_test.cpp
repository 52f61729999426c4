// The title screen as drawn from the shipped data: every text at its row and
// column, in its colour.
#include "screens/title.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "assets/game_state.h"
#include "assets/loader.h"
#include "pc/drive.h"
#include "pc/error.h"
#include "pc/host_file.h"
#include "pc/screen_text.h"
#include "pc_fixture.h"

namespace vt3::test {
namespace {

class TitleTest : public PcTest {
protected:
    void SetUp() override {
        PcTest::SetUp();
        makePcOn(VT3_SOURCE_DATA_DIR);
        game = GameState{};
    }
    void makePcOn(const std::filesystem::path& data) {
        pc.reset();
        pc = std::make_unique<Pc>(host, data, dir / "user");
        Pc::setCurrent(pc.get());
    }
    std::string readSpeedFile() const {
        std::ifstream in(dir / "user" / "speed.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The one colour other than 0 in a text cell (0 when there is none).
    int colourAt(int row, int column) const {
        int colour = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int pixel =
                    pc->display().graphics[((row - 1) * 8 + y) * Pc::width + (column - 1) * 8 + x];
                if (pixel != 0) colour = pixel;
            }
        }
        return colour;
    }
};

TEST_F(TitleTest, TextsStandAtTheirPlacesInTheirColours) {
    seedRandom(3);
    runStartupLoader();
    host.pressAt(5, "q");
    EXPECT_THROW(showTitleScreen(), ProgramExit);
    struct Text {
        int row, column, colour;
        std::string text;
    };
    const std::vector<Text> texts = {
        {3, 23, 2, "V"},
        {4, 23, 2, "T"},
        {3, 24, 7, "ask"},
        {4, 24, 7, "rolmy 3"},
        {1, 19, 7, "Dast Pelvar presents.."},
        {10, 22, 7, "[S]tart Game"},
        {11, 22, 7, "[P]assword"},
        {12, 22, 7, "[Q]uit"},
        {13, 22, 7, "[I]nstructions"},
        {16, 10, 7, "Speed of the Game"},
        {17, 3, 7, "The lower the number the faster"},
        {19, 17, 7, "300"},
    };
    for (const Text& t : texts) {
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            const int column = t.column + static_cast<int>(i);
            EXPECT_EQ(cellText(pc->display(), t.row, column), std::string(1, t.text[i]))
                << t.text << " at " << t.row << "," << column;
            if (t.text[i] != ' ') {
                EXPECT_EQ(colourAt(t.row, column), t.colour) << t.text;
            }
        }
    }
    // The speed between its two triangles, and the quit saved it.
    EXPECT_EQ(colourAt(19, 15), 7);
    EXPECT_EQ(colourAt(19, 21), 7);
    EXPECT_EQ(readSpeedFile(), " 300 \r\n");
}

// A home that takes no file (read only, or full): the game starts and plays
// all the same, and only the save at Q fails, naming the file and the reason,
// with the old speed.dat as it was.
TEST_F(TitleTest, AHomeThatTakesNoFileFailsOnlyTheSave) {
    for (const int error : {EROFS, EACCES, ENOSPC}) {
        SCOPED_TRACE(std::strerror(error));
        std::ofstream(dir / "user" / "speed.dat", std::ios::binary) << " 200 \r\n";
        makePcOn(VT3_SOURCE_DATA_DIR);
        host.keys.clear();
        const HostFileFault fault(error == ENOSPC ? HostFileStep::Write : HostFileStep::Create,
                                  error);
        seedRandom(3);
        runStartupLoader();
        EXPECT_EQ(game.gameSpeed, 200);
        host.pressAt(host.now() + 1, std::string(1, '\0') + "M");  // right: faster
        host.pressAt(host.now() + 2, "q");
        try {
            showTitleScreen();
            ADD_FAILURE() << "the save did not fail";
        } catch (const RuntimeError& e) {
            EXPECT_STREQ(e.what(), "Path/File access error");
            EXPECT_EQ(std::filesystem::path(e.hostPath), dir / "user" / "speed.dat");
            EXPECT_EQ(e.reason, std::strerror(error));
        }
        EXPECT_EQ(readSpeedFile(), " 200 \r\n");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "user"))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"speed.dat"});
    }
}

}  // namespace
}  // namespace vt3::test
