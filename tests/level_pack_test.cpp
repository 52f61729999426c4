// Level packs: a folder of level files (and tiles) played with --levels in
// place of the shipped levels, and checked by the level tool with the same
// rules and figures.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace fs = std::filesystem;

namespace vt3::test {
namespace {

// Two new levels; their shortest solutions are 3 and 7 moves, the shipped
// levels 1 and 2 take 2 and 4.
const char* const newLevel1[] = {
    "111111111111111000000000000000", "100000000000001111111111111111",
    "100000000000000000000000000001", "102000000000000000000000000001",
    "100000000000000000000000000001", "100000000000000000000000000001",
    "100000000000000000000000000001", "100000000000000000000000000001",
    "100000000000000000000000000001", "100000000000111111000000000001",
    "100000000000000000000000000001", "100000000000000000000000000001",
    "100000000000000000000000000001", "100000000000000000000000000001",
    "100000000000000000000000000001", "100000000000000000000000000001",
    "100000000000000000000000000001", "100000000070000000000000000001",
    "111111111111111111111111111111",
};
// Seven moves end on the 7 at column 20 of row 9, counting from 0. From (3,16): right to (28,16),
// up to (28,11) under the extra wall at (28,10), left to (22,11), up to (22,2), right to (28,2),
// down to (28,9), then left through the one-row gap in the wall of column 21. Moving any of these
// walls changes both moves2 and the figure "7" that the checker must report.
const char* const newLevel2[] = {
    "111111111111111000000000000000", "100000000000001111111111111111",
    "100010000000000000000000000001", "100000000000000000000000000001",
    "100000000000000000000000000001", "100000000000000000000100000001",
    "100000000000000000000100000001", "100000000000000000000100000001",
    "100000000000000000000100000001", "100000000000000000007000000001",
    "100000000000000000000100000011", "100000000000000000000100000001",
    "100000000000000000000100000001", "100000000000000000000100000001",
    "100000000000000000000000000001", "100000000000000000000000000001",
    "100200000000000000000000000001", "100000000000000000000000000001",
    "111111111111111111111111111111",
};
// From (2,3) the ball runs right to (28,3), down to (28,17) and left into the 7 at (10,17).
const char* const moves1[] = {"right", "down", "left"};
const char* const moves2[] = {"right", "up", "left", "up", "right", "down", "left"};

// The array length is deduced, so both levels share this helper. The caller picks the line end:
// "\r\n" for level files, "\n" to match the board the game prints. The last row gets one as well.
template <std::size_t N>
std::string lines(const char* const (&rows)[N], const char* end) {
    std::string text;
    for (const char* row : rows) text += std::string(row) + end;
    return text;
}

const fs::path shipped = VT3_SOURCE_DATA_DIR;

// A pack of the 22 levels: the shipped ones with levels 1 and 2 changed.
void makePack(const fs::path& pack) {
    // Levels 1 and 2 are left out because they are written below. Only .lev files go in, so a test
    // that wants a tile in the pack has to add it after this call.
    for (int level = 3; level <= 22; ++level) {
        const std::string name = std::to_string(level) + ".lev";
        fs::copy_file(shipped / name, pack / name);
    }
    writeFile(pack / "1.lev", lines(newLevel1, "\r\n"));
    writeFile(pack / "2.lev", lines(newLevel2, "\r\n"));
}

// Only the "\n" is split off, so the "\r" of a CRLF file stays and the kept lines have their
// original ends. A file with fewer lines than count gives all it has, with no error.
std::string firstLines(const fs::path& file, int count) {
    std::istringstream text(readFile(file));
    std::string line, kept;
    for (int i = 0; i < count && std::getline(text, line); ++i) kept += line + "\n";
    return kept;
}

// The script from the title screen at speed 0 through the given levels.
template <std::size_t N1, std::size_t N2>
std::string playScript(const char* const (&first)[N1], const char* const (&second)[N2]) {
    // The first state and board are asked for before any move, so the output opens with level 1 as
    // it was loaded.
    std::string script = "idle\nkey left left left\nidle\nkey s\nidle\nstate\nboard\n";
    // Arrays of different lengths cannot share one reference type, hence the pointer and count.
    // The count must be at least 1, since the last move is written apart from the rest.
    auto play = [&script](const char* const* moves, std::size_t count) {
        // Stops one short of the end. The last move finishes the level, and the screen has to be
        // taken after a short run and before the next idle to catch the password; the state and
        // board after that idle belong to the next level.
        for (std::size_t i = 0; i + 1 < count; ++i)
            script += std::string("key ") + moves[i] + "\nidle\n";
        script +=
            std::string("key ") + moves[count - 1] + "\nrun 0.6\nscreen\nidle\nstate\nboard\n";
    };
    play(first, N1);
    play(second, N2);
    return script;
}

// The quotes keep the path one word on the command line, and the trailing space lets another
// option follow directly, as --clock does below.
std::string pathOption(const char* option, const fs::path& dir) {
    return std::string(option) + " '" + dir.string() + "' ";
}

// Plays levels 1 and 2 to their ends, arriving at the shipped level 3, then compares the level
// tool's table for the pack with its table for the shipped data, row by row.
TEST(LevelPack, TwoChangedLevelsPlayThroughAndAreChecked) {
    vt3::TemporaryDir pack("vt3-pack");
    makePack(pack.path);

    const Vt3Run run =
        runVt3(pathOption("--levels", pack.path) + "--clock 09:30:00", playScript(moves1, moves2));
    ASSERT_EQ(run.status, 0) << run.out;
    // The shipped file has CRLF line ends while the printed board has LF alone, so the "\r"
    // characters are dropped before comparing.
    const std::string level3 = firstLines(shipped / "3.lev", 19);
    std::string level3Board;
    for (char c : level3)
        if (c != '\r') level3Board += c;
    // The positions are column, row from 0: the 2 of newLevel1 is the third character of its
    // fourth row, hence 2,3, and that of newLevel2 gives 3,16.
    const std::string expected[] = {
        "level=1 theme=1 lives=5 speed=0 ball=2,3 start=2,3 mode=graphics\n" +
            lines(newLevel1, "\n"),
        "Password for level 2 : dabrosine",
        "level=2 theme=1 lives=5 speed=0 ball=3,16 start=3,16 mode=graphics\n" +
            lines(newLevel2, "\n"),
        "Password for level 3 : pemtuvaril",
        "level=3 theme=2 lives=5 speed=0 ball=3,17 start=3,17 mode=graphics\n" + level3Board,
    };
    // Each search begins where the previous part was found, so the parts must appear in this
    // order, not merely somewhere in the output.
    std::size_t at = 0;
    for (const std::string& part : expected) {
        at = run.out.find(part, at);
        ASSERT_NE(at, std::string::npos) << "no\n" << part << "\nin\n" << run.out;
    }

    // The tool checks the pack with the same rules and figures as the
    // shipped levels: levels 3 to 22 read as the shipped ones do.
    const std::string tool = "'" + std::string(VT3_BINARY_DIR) + "/vt3-levels' check ";
    const Vt3Run packCheck = runCommandLine(tool + "'" + pack.path.string() + "'");
    const Vt3Run shippedCheck = runCommandLine(tool + "'" + shipped.string() + "'");
    ASSERT_EQ(packCheck.status, 0) << packCheck.out;
    ASSERT_EQ(shippedCheck.status, 0) << shippedCheck.out;
    std::istringstream packTable(packCheck.out), shippedTable(shippedCheck.out);
    std::string packLine, shippedLine;
    std::getline(packTable, packLine);
    std::getline(shippedTable, shippedLine);
    EXPECT_EQ(packLine, shippedLine);  // the header
    for (int level = 1; level <= 22; ++level) {
        std::getline(packTable, packLine);
        std::getline(shippedTable, shippedLine);
        // The first three words of a row are the level's name, its verdict and the length of its
        // shortest solution.
        std::istringstream words(packLine);
        std::string name, status, moves;
        words >> name >> status >> moves;
        EXPECT_EQ(name, std::to_string(level)) << packLine;
        EXPECT_EQ(status, "OK") << packLine;
        const char* const changedMoves[] = {"3", "7"};
        if (level <= 2) {
            EXPECT_EQ(moves, changedMoves[level - 1]) << packLine;
            // The row must differ from the shipped one, or the tool could have checked the shipped
            // level in place of the pack's.
            EXPECT_NE(packLine, shippedLine);
        } else {
            EXPECT_EQ(packLine, shippedLine);
        }
    }
}

// A level the tool cannot read (one the system refuses, one larger than any
// the game reads, which is never read whole) is said in its own row, and
// the other levels are checked all the same.
TEST(LevelPack, TheCheckGoesOnPastALevelItCannotRead) {
    TemporaryDir pack("vt3-pack");
    for (int level = 1; level <= 22; ++level) {
        const std::string name = std::to_string(level) + ".lev";
        if (level != 2 && level != 3)
            fs::copy_file(fs::path(VT3_SOURCE_DATA_DIR) / name, pack.path / name);
    }
    // On Linux this file opens but reading it from address 0, which is not mapped, fails with EIO.
    // That gives a read error after a successful open, and it works for root too, unlike a file
    // without read permission.
    fs::create_symlink("/proc/self/mem", pack.path / "2.lev");
    {
        // One byte is written, then the file is stretched to 2^30 bytes, 1024 times the limit of
        // 1048576 named in the message. The added part is a hole on file systems that support it,
        // so it takes hardly any disk space.
        std::ofstream(pack.path / "3.lev").put('1');
        fs::resize_file(pack.path / "3.lev", std::uintmax_t{1} << 30);
    }
    const Vt3Run run = runCommandLine("'" + std::string(VT3_BINARY_DIR) + "/vt3-levels' check '" +
                                      pack.path.string() + "'");
    EXPECT_EQ(run.status, 1) << run.out;
    std::istringstream table(run.out);
    std::string header, line;
    std::getline(table, header);
    std::map<std::string, std::string> rows;
    // Takes the 22 lines after the header as the table, leaving whatever is printed below it. Rows
    // are keyed by their first word.
    for (int level = 1; level <= 22 && std::getline(table, line); ++level) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        rows[name] = line;
    }
    // Must stop the test here: operator[] would make an empty row for an absent level, and the "no
    // OK" checks for 2 and 3 would pass on it.
    ASSERT_EQ(rows.size(), 22u) << run.out;
    EXPECT_NE(rows["1"].find("OK"), std::string::npos) << rows["1"];
    EXPECT_EQ(rows["2"].find("OK"), std::string::npos) << rows["2"];
    EXPECT_EQ(rows["3"].find("OK"), std::string::npos) << rows["3"];
    EXPECT_NE(rows["22"].find("OK"), std::string::npos) << rows["22"];
    EXPECT_NE(
        run.out.find("cannot read " + (pack.path / "2.lev").string() + ": " + std::strerror(EIO)),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("cannot read " + (pack.path / "3.lev").string() +
                           ": larger than 1048576 bytes"),
              std::string::npos)
        << run.out;
}

TEST(LevelPack, MissingAndBrokenFilesGetTheMessagesOfTheShippedData) {
    // Enough for damage that shows when level 1 starts. The missing level 3 needs the full play
    // script, as it is not opened until level 2 is won.
    const std::string start = "idle\nkey s\nidle\n";
    // DIR in a message stands for the pack or data directory, which withoutDir puts in place of
    // the real path. The damage must work on either directory, so the cut tile is made from the
    // shipped one: the pack has none of its own. Theme 1 serves level 2 as well as level 1, which
    // is why that case can look for row 2.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string script;
        const char* message;
        const char* checked;  // the start of the level tool's table line
    } cases[] = {
        {"level 3 missing", [](const fs::path& p) { fs::remove(p / "3.lev"); },
         playScript(moves1, moves2), "File not found (DIR/3.lev)", "3      FAIL"},
        {"level 1 missing", [](const fs::path& p) { fs::remove(p / "1.lev"); }, start,
         "File not found (DIR/1.lev)", "1      FAIL"},
        {"level 1 of eighteen lines",
         [](const fs::path& p) { writeFile(p / "1.lev", firstLines(p / "1.lev", 18)); }, start,
         "Input past end of file", "1      FAIL"},
        {"a tile of nine lines",
         [](const fs::path& p) { writeFile(p / "1.gfx", firstLines(shipped / "1.gfx", 9)); }, start,
         "Input past end of file", "2      FAIL"},
    };
    // Each damage is done to a pack and to a copy of the game's data that
    // holds the pack's levels: the two runs end alike, and the level tool
    // reports the two alike.
    const auto withoutDir = [](std::string text, const fs::path& dir) {
        // Repeats until no occurrence is left, so "/tmp/x/3.lev" becomes "DIR/3.lev" wherever it
        // stands, and the outputs of two directories can be compared whole.
        for (std::size_t p; (p = text.find(dir.string())) != std::string::npos;)
            text.replace(p, dir.string().size(), "DIR");
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vt3::TemporaryDir pack("vt3-pack"), data("vt3-data");
        makePack(pack.path);
        fs::copy(shipped, data.path, fs::copy_options::recursive);
        // Overwriting is needed because the shipped levels are already there; by default fs::copy
        // reports an existing file as an error.
        fs::copy(pack.path, data.path,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Done after the pack is copied over the data. Any earlier, the copy could bring back a
        // file removed from the data.
        c.damage(pack.path);
        c.damage(data.path);
        const Vt3Run packRun = runVt3(pathOption("--levels", pack.path), c.script);
        const Vt3Run dataRun = runVt3(pathOption("--data", data.path), c.script);
        // Status 1 is for data that cannot be used; wrong options give 2, as UsageErrors checks.
        EXPECT_EQ(packRun.status, 1) << packRun.out;
        EXPECT_EQ(dataRun.status, 1) << dataRun.out;
        EXPECT_NE(withoutDir(packRun.out, pack.path).find(std::string("vt3: ") + c.message),
                  std::string::npos)
            << packRun.out;
        EXPECT_EQ(withoutDir(packRun.out, pack.path), withoutDir(dataRun.out, data.path));

        const std::string tool = "'" + std::string(VT3_BINARY_DIR) + "/vt3-levels' check ";
        const Vt3Run packCheck = runCommandLine(tool + "'" + pack.path.string() + "'");
        const Vt3Run dataCheck = runCommandLine(tool + "'" + data.path.string() + "'");
        EXPECT_EQ(packCheck.status, 1) << packCheck.out;
        // The leading newline ties the match to the start of a row, so the digit cannot be the
        // tail of a longer name such as 11 or 21.
        EXPECT_NE(packCheck.out.find(std::string("\n") + c.checked), std::string::npos)
            << packCheck.out;
        EXPECT_EQ(withoutDir(packCheck.out, pack.path), withoutDir(dataCheck.out, data.path));
    }
}

TEST(LevelPack, ItsTilesAreDrawnAsTheGamesOwnWouldBe) {
    // Level 1 with the tile of theme 5, from the pack, and from a copy of the
    // game's data with that tile in place of theme 1's: the same picture.
    vt3::TemporaryDir pack("vt3-pack"), data("vt3-data"), shots("vt3-shots");
    makePack(pack.path);
    fs::copy(shipped, data.path, fs::copy_options::recursive);
    fs::copy_file(pack.path / "1.lev", data.path / "1.lev", fs::copy_options::overwrite_existing);
    // Starts level 1, saves one picture and returns its bytes. EXPECT is used because ASSERT needs
    // a function returning void.
    const auto shot = [&](const std::string& options, const std::string& name) {
        const fs::path file = shots.path / name;
        const Vt3Run run = runVt3(options, "idle\nkey s\nidle\nshot " + file.string() + "\n");
        EXPECT_EQ(run.status, 0) << run.out;
        return readFile(file);
    };
    // Has to be taken before a 1.gfx is put in the pack, as it is the picture with the game's own
    // tile.
    const std::string shippedTile = shot(pathOption("--levels", pack.path), "shipped.png");
    fs::copy_file(shipped / "5.gfx", pack.path / "1.gfx");
    fs::copy_file(shipped / "5.gfx", data.path / "1.gfx", fs::copy_options::overwrite_existing);
    // The pack's other files are not the game's: this ball is never drawn.
    writeFile(pack.path / "ball.gfx", std::string(10, '\n'));
    const std::string packTile = shot(pathOption("--levels", pack.path), "pack.png");
    const std::string dataTile = shot(pathOption("--data", data.path), "data.png");
    // Two empty results would be equal and pass the comparison below.
    ASSERT_FALSE(packTile.empty());
    EXPECT_EQ(packTile, dataTile);
    // Shows that the new tile was really used: if both runs ignored it, the pictures would still
    // match each other.
    EXPECT_NE(packTile, shippedTile);
}

// Covers a path that does not exist, one that is a regular file, and an option with no value. The
// whole output is compared, so nothing else may be printed before or after the message and the
// hint.
TEST(LevelPack, UsageErrors) {
    vt3::TemporaryDir dir("vt3-levels-usage");
    writeFile(dir.path / "file.lev", "1\r\n");
    const struct {
        std::string options;
        std::string message;
    } cases[] = {
        {pathOption("--levels", dir.path / "nowhere"),
         "vt3: no level pack at " + (dir.path / "nowhere").string() + "\n"},
        {pathOption("--levels", dir.path / "file.lev"),
         "vt3: the level pack " + (dir.path / "file.lev").string() + " is not a directory\n"},
        {"--levels", "vt3: --levels needs a value\n"},
    };
    for (const auto& c : cases) {
        const Vt3Run run = runVt3(c.options, "idle\n");
        EXPECT_EQ(run.status, 2) << c.options;
        EXPECT_EQ(run.out, c.message + "Try 'vt3 --help'.\n") << c.options;
    }
}

}  // namespace
}  // namespace vt3::test
