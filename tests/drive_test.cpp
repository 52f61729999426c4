// Drive C: as the game sees it: DOS paths onto the two host layers, the
// sequential file reads, atomic writes and the "dir" listing.
#include "pc/drive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pc/error.h"
#include "pc/host_file.h"
#include "run/temporary_dir.h"

namespace vt3 {
namespace {

namespace fs = std::filesystem;

// Runs the drive against real folders: each test gets a fresh scratch directory holding a game
// folder and a user home, with one Drive laid over both. Tests plant bytes on the host with put,
// act through DOS names on the drive, and then compare what the drive returns or what get finds on
// the host. The drive holds one open file at a time, so tests call closeAll between opens, and a
// save reaches its real name only at that close. Refusals arrive as RuntimeError, which errorOf
// turns into text for comparison.
struct DriveTest : ::testing::Test {
    std::unique_ptr<vt3::TemporaryDir> scratch;
    fs::path root;
    fs::path game;
    fs::path user;
    std::unique_ptr<Drive> drive;

    // Both folders exist but are empty when the drive is built. Tests add files afterwards, so
    // they rely on the drive looking names up at each call and not once at the start.
    void SetUp() override {
        scratch = std::make_unique<vt3::TemporaryDir>("vt3-drive");
        root = scratch->path;
        game = root / "data";
        user = root / "home";
        fs::create_directories(game);
        fs::create_directories(user);
        drive = std::make_unique<Drive>(game, user);
    }
    // The drive goes first, since destroying it with a file still open writes that file into the
    // home, which must still be there.
    void TearDown() override {
        drive.reset();
        scratch.reset();
    }
    // Binary mode keeps \r\n, lone \n and \x1a exactly as given. An existing file is replaced, and
    // the temporary stream closes at the end of the statement, so the bytes can be read as soon as
    // put returns.
    static void put(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A file that cannot be opened gives an empty string, so comparing with the expected bytes
    // also catches a missing file.
    static std::string get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Opens a file holding `bytes` for reading.
    void open(const std::string& bytes) {
        // The file goes into the game folder and stays open on return, so a test must call
        // closeAll before it opens another.
        put(game / "t.dat", bytes);
        drive->openForReading("t.dat");
    }
    template <class F>
    static std::string errorOf(F&& f) {
        // Only RuntimeError is turned into text; another kind of exception passes through and
        // fails the test. "no error" lets tables list successes and failures in the same column.
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(DriveTest, ReadItemSplitsAtCommasAndLineEnds) {
    // Blanks and tabs around a plain item are dropped, but those inside it stay: "a b". Quotes
    // protect the comma in "x, y", and the stray " junk" up to the next comma is thrown away. The
    // comma after it opens one more item, which the line end leaves empty.
    open(" \t a b  ,\"x, y\" junk,\r\n\r\n\t\"q\"\r\n  last");
    EXPECT_EQ(drive->readItem(), "a b");
    EXPECT_EQ(drive->readItem(), "x, y");
    EXPECT_EQ(drive->readItem(), "");  // the empty rest of the line
    EXPECT_EQ(drive->readItem(), "");  // an empty line
    EXPECT_EQ(drive->readItem(), "q");
    EXPECT_EQ(drive->readItem(), "last");
    // The last item has no line end after it, yet it is returned whole, and only a further read is
    // an error.
    EXPECT_TRUE(drive->atEndOfFile());
    EXPECT_EQ(errorOf([&] { drive->readItem(); }), "Input past end of file");
}

TEST_F(DriveTest, ReadLineKeepsEverythingButTheLineEnd) {
    // The same kinds of characters that split items mean nothing to readLine: quotes, commas and
    // outer blanks all come back, and only \r\n is removed.
    open(" a, \"b\" ,c \r\n\r\nend");
    EXPECT_FALSE(drive->atEndOfFile());
    EXPECT_EQ(drive->readLine(), " a, \"b\" ,c ");
    EXPECT_EQ(drive->readLine(), "");
    EXPECT_EQ(drive->readLine(), "end");
    EXPECT_TRUE(drive->atEndOfFile());
    EXPECT_EQ(errorOf([&] { drive->readLine(); }), "Input past end of file");
}

TEST_F(DriveTest, ReadNumber) {
    // A number ends at a blank, a comma or a line end. The blank and the comma after 500 count as
    // one separator; otherwise an extra 0 would come before 12. Between 7 and 8 a blank alone is
    // enough.
    open("  500 ,12\r\n\r\n7 8");
    EXPECT_EQ(drive->readNumber(), 500);
    EXPECT_EQ(drive->readNumber(), 12);
    EXPECT_EQ(drive->readNumber(), 0);  // an empty line
    EXPECT_EQ(drive->readNumber(), 7);
    EXPECT_EQ(drive->readNumber(), 8);
    EXPECT_TRUE(drive->atEndOfFile());
    EXPECT_EQ(errorOf([&] { drive->readNumber(); }), "Input past end of file");
    // Without this the next openForReading would be refused with "File already open".
    drive->closeAll();

    // The empty first line is itself a number, 0; the reader does not skip ahead to 300.
    put(game / "speed.dat", "\r\n300\r\n");
    drive->openForReading("speed.dat");
    EXPECT_EQ(drive->readNumber(), 0);
    drive->closeAll();
    // An empty file differs from an empty line: it is at its end at once, and reading gives an
    // error, not 0.
    put(game / "speed.dat", "");
    drive->openForReading("speed.dat");
    EXPECT_TRUE(drive->atEndOfFile());
    EXPECT_EQ(errorOf([&] { drive->readNumber(); }), "Input past end of file");
}

TEST_F(DriveTest, LoneLineFeedsAndCtrlZ) {
    // The literal is cut in two because a hex escape takes in every hex digit that follows: joined
    // up, the f of "four" would become part of \x1a. The \x1a byte ends the file for the reader,
    // so "three" is the last line and "four" is never seen.
    open(
        "one\ntwo\r\nthree\x1a"
        "four\r\n");
    EXPECT_EQ(drive->readLine(), "one");
    EXPECT_EQ(drive->readLine(), "two");
    EXPECT_EQ(drive->readLine(), "three");
    EXPECT_TRUE(drive->atEndOfFile());
}

TEST_F(DriveTest, OneFileAtATimeAndItsMode) {
    // Three refusals are kept apart: no file open at all, a second open while one is held, and a
    // call that does not fit the mode of the open file.
    EXPECT_EQ(errorOf([&] { drive->readLine(); }), "Bad file name or number");
    open("x");
    // An open file blocks another open in either direction, even of the same name, and the refused
    // call leaves the first file open, as the write below shows by failing on its mode.
    EXPECT_EQ(errorOf([&] { drive->openForReading("t.dat"); }), "File already open");
    EXPECT_EQ(errorOf([&] { drive->openForWriting("new.dat"); }), "File already open");
    EXPECT_EQ(errorOf([&] { drive->write("y"); }), "Bad file mode");
    drive->closeAll();
    drive->openForWriting("new.dat");
    EXPECT_EQ(errorOf([&] { drive->readItem(); }), "Bad file mode");
    // Asking for the end of a file opened for writing is an error too, not a plain false.
    EXPECT_EQ(errorOf([&] { drive->atEndOfFile(); }), "Bad file mode");
    drive->write(" 500 \r\n");
    drive->closeAll();
    EXPECT_EQ(get(user / "new.dat"), " 500 \r\n");
    // A new file lands in the home only; the game folder gets nothing.
    EXPECT_FALSE(fs::exists(game / "new.dat"));
}

TEST_F(DriveTest, PathResolution) {
    put(game / "ball.gfx", "b");
    // A relative path starts in C:\VT3. So "..\..\ball.gfx" climbs to the root and then one step
    // too far, while "\vt3\.\..\VT3\ball.gfx" goes up to the root and comes back. A bad folder
    // gives "Path not found", a missing name in a good folder "File not found", and a malformed
    // name "Bad file name".
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"ball.gfx", "no error"},
        {"BALL.GFX", "no error"},
        {"c:ball.gfx", "no error"},
        {"C:\\VT3\\Ball.Gfx", "no error"},
        {"\\vt3\\.\\..\\VT3\\ball.gfx", "no error"},
        {".\\ball.gfx", "no error"},
        {"ballxxxxxxx.gfxxx", "File not found"},  // cut to BALLXXXX.GFX
        {"ball.gfxx", "no error"},                // cut to BALL.GFX
        {"nothere.gfx", "File not found"},
        {"C:\\ball.gfx", "File not found"},  // the root holds only VT3
        {"C:\\GAMES\\ball.gfx", "Path not found"},
        {"C:\\VT3\\SUB\\ball.gfx", "Path not found"},
        {"..\\..\\ball.gfx", "Path not found"},
        {"D:\\VT3\\ball.gfx", "Path not found"},
        {"C:\\VT3\\\\ball.gfx", "Path not found"},
        {"ba*l.gfx", "Bad file name"},
        {"b?ll.gfx", "Bad file name"},
        {"a+b.gfx", "Bad file name"},
        {"a<b", "Bad file name"},
        {"a|b", "Bad file name"},
        {"a\"b", "Bad file name"},
        {"a;b", "Bad file name"},
        {"a,b", "Bad file name"},
        {"a[b]", "Bad file name"},
        {"a\x01"
         "b",
         "Bad file name"},
        {"a.b.c", "Bad file name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { drive->openForReading(c.path); }), c.error) << c.path;
        // This runs after refused opens as well, so closeAll must accept having nothing open.
        drive->closeAll();
    }
    try {
        drive->openForReading("C:\\VT3\\NOTHERE.GFX");
    } catch (const RuntimeError& e) {
        // The error carries the host path for a person to look at: the game folder with the DOS
        // name in lower case.
        EXPECT_EQ(fs::path(e.hostPath), game / "nothere.gfx");
    }
    EXPECT_EQ(drive->findForReading("\\VT3\\BALL.GFX"), game / "ball.gfx");
    // findForReading answers a missing file with an empty optional, where openForReading throws.
    EXPECT_EQ(drive->findForReading("nothere.gfx"), std::nullopt);
}

TEST_F(DriveTest, HostNamesThatAreNot83AreInvisible) {
    put(game / "longfilename.dat", "x");
    put(game / "a.b.c", "x");
    put(game / "Mixed.Dat", "mixed");
    // The DOS side cuts long names to 8.3 but a host name is never cut to match. Both requests
    // here come down to LONGFILE.DAT, and longfilename.dat on the host answers to neither.
    EXPECT_EQ(drive->findForReading("longfile.dat"), std::nullopt);
    EXPECT_EQ(drive->findForReading("longfilename.dat"), std::nullopt);
    // Case is ignored in the match, but the path returned keeps the host's own spelling, which a
    // case-sensitive file system needs.
    EXPECT_EQ(drive->findForReading("MIXED.DAT"), game / "Mixed.Dat");
}

TEST_F(DriveTest, UserDirectoryShadowsGameDirectory) {
    put(game / "speed.dat", " 100 \r\n");
    drive->openForReading("speed.dat");
    EXPECT_EQ(drive->readNumber(), 100);
    drive->closeAll();
    // The name is given in capitals, yet the saved file is found below as speed.dat in the home.
    drive->openForWriting("SPEED.DAT");
    drive->write(" 200 \r\n");
    drive->closeAll();
    EXPECT_EQ(get(game / "speed.dat"), " 100 \r\n");  // the shipped file is never written
    drive->openForReading("speed.dat");
    // The same name now gives 200: the home is looked in before the game folder, so the saved copy
    // hides the shipped one.
    EXPECT_EQ(drive->readNumber(), 200);
    drive->closeAll();
    EXPECT_EQ(drive->findForReading("speed.dat"), user / "speed.dat");
}

TEST_F(DriveTest, LevelPackLiesBetweenGameAndUser) {
    const fs::path pack = root / "pack";
    fs::create_directories(pack);
    // The contents tell the layers apart by size in the listing below: the pack's files have 5
    // bytes, the game's and the user's 4.
    for (const char* name : {"1.lev", "3.lev", "5.lev", "1.gfx", "2.gfx", "ball.gfx", "speed.dat"})
        put(game / name, "game");
    for (const char* name : {"1.lev", "3.lev", "2.GFX", "ball.gfx", "speed.dat", "screen.gfx",
                             "12.gfx", "23.lev", "01.lev", "0.lev", "a.lev", "notes.txt"})
        put(pack / name, "pack!");
    put(user / "3.lev", "user");

    EXPECT_EQ(drive->findForReading("1.lev"), game / "1.lev");  // no pack yet
    drive->setLevelPack(pack);
    // Three rules apply. A level comes from the home, then from the pack, and never from the game
    // while a pack is set. A tile comes from the pack if it is there, else from the game. Other
    // names are never taken from the pack, not even a level number with a leading zero, such as
    // 01.lev.
    const struct {
        const char* dosName;
        std::optional<fs::path> found;
    } cases[] = {
        {"1.lev", pack / "1.lev"},
        {"C:\\VT3\\1.LEV", pack / "1.lev"},
        {"3.lev", user / "3.lev"},  // the user directory still comes first
        {"5.lev", std::nullopt},    // a level the pack lacks is not the game's
        {"2.gfx", pack / "2.GFX"},  // a tile of the pack
        {"1.gfx", game / "1.gfx"},  // a tile it lacks stays the game's
        {"ball.gfx", game / "ball.gfx"},
        {"speed.dat", game / "speed.dat"},
        {"screen.gfx", std::nullopt},
        {"12.gfx", std::nullopt},  // no such tile: not taken from the pack
        {"23.lev", std::nullopt},
        {"01.lev", std::nullopt},
        {"0.lev", std::nullopt},
        {"a.lev", std::nullopt},
        {"notes.txt", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(drive->findForReading(c.dosName), c.found) << c.dosName;

    drive->openForReading("1.lev");
    EXPECT_EQ(drive->readLine(), "pack!");
    drive->closeAll();
    try {
        drive->openForReading("5.lev");
        // Without this line an open that succeeds would skip the catch block, and the test would
        // pass with nothing checked.
        ADD_FAILURE() << "5.lev opened";
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "File not found");
        // The path in the error follows the layer that should have held the file: the pack for a
        // level, but the game folder for the tile 7.gfx below.
        EXPECT_EQ(fs::path(e.hostPath), pack / "5.lev");
    }
    try {
        drive->openForReading("7.gfx");
        ADD_FAILURE() << "7.gfx opened";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(fs::path(e.hostPath), game / "7.gfx");
    }
    drive->openForWriting("speed.dat");  // writes still go to the user directory
    drive->write("1");
    drive->closeAll();
    EXPECT_EQ(get(user / "speed.dat"), "1");
    EXPECT_EQ(get(pack / "speed.dat"), "pack!");

    // The listing shows the drive as the reads see it.
    drive->runCommand("dir *.* > out.txt");
    std::string listing;
    drive->openForReading("out.txt");  // held by the drive, not on the disk
    while (!drive->atEndOfFile()) listing += drive->readLine() + "\n";
    drive->closeAll();
    // Sizes show which copy is listed: 1.lev has the pack's 5 bytes, 3.lev has 4 and so is not the
    // pack's, and speed.dat has the 1 byte just saved.
    for (const char* shown :
         {"1        LEV         5", "3        LEV         4", "1        GFX         4",
          "2        GFX         5", "BALL     GFX         4", "SPEED    DAT         1"})
        EXPECT_NE(listing.find(shown), std::string::npos) << shown << " in\n" << listing;
    // 5.lev is in the game folder, yet it is hidden, because the pack lacks it. The other names
    // exist only in the pack and are not ones it may supply.
    for (const char* hidden : {"5        LEV", "SCREEN", "12       GFX", "23       LEV",
                               "01       LEV", "0        LEV", "A        LEV", "NOTES"})
        EXPECT_EQ(listing.find(hidden), std::string::npos) << hidden << " in\n" << listing;
}

TEST_F(DriveTest, ReplacesAtomically) {
    put(user / "speed.dat", " 100 \r\n");
    drive->openForWriting("speed.dat");
    drive->write(" 300 ");
    // Not yet closed: the old version stays whole.
    EXPECT_EQ(get(user / "speed.dat"), " 100 \r\n");
    // Separate writes add up to one file: " 300 " and "\r\n" appear together at the close.
    drive->write("\r\n");
    drive->closeAll();
    EXPECT_EQ(get(user / "speed.dat"), " 300 \r\n");
    // Any working file used for the save must be gone by now, so speed.dat has to be the only
    // entry.
    for (const auto& entry : fs::directory_iterator(user)) {
        EXPECT_EQ(entry.path().filename(), "speed.dat") << "left behind: " << entry.path();
    }
    // A drive destroyed with a file open still writes it whole.
    drive->openForWriting("other.dat");
    drive->write("abc");
    drive.reset();
    EXPECT_EQ(get(user / "other.dat"), "abc");
}

// Every step of a save that the host can refuse: the old file stays whole,
// nothing is left beside it, and the error names the real file and reason.
TEST_F(DriveTest, AFailingSaveKeepsTheOldFileAndSaysWhy) {
    const struct {
        HostFileStep step;
        int error;
    } cases[] = {
        {HostFileStep::Create, EACCES}, {HostFileStep::Create, EROFS},
        {HostFileStep::Write, ENOSPC},  {HostFileStep::Write, EIO},
        {HostFileStep::Sync, EIO},      {HostFileStep::Rename, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        SCOPED_TRACE(static_cast<int>(c.step));
        // Each case starts from the same old content, since the case before it ended by saving
        // 200.
        put(user / "speed.dat", " 100 \r\n");
        {
            // The fault holds for this block only. It has to be gone before the second save, which
            // must succeed on the same drive.
            const HostFileFault fault(c.step, c.error);
            drive->openForWriting("speed.dat");
            drive->write(" 300 \r\n");
            try {
                // Every failure, even one at the Create step, must surface here. The open and the
                // writes stand outside the try, so an error thrown by them would end the test.
                drive->closeAll();
                ADD_FAILURE() << "no error";
            } catch (const RuntimeError& e) {
                EXPECT_STREQ(e.what(), "Path/File access error");
                EXPECT_EQ(fs::path(e.hostPath), user / "speed.dat");
                // what() gives the DOS message, while reason keeps the host's own text for the
                // error number.
                EXPECT_EQ(e.reason, std::strerror(c.error));
            }
        }
        EXPECT_EQ(get(user / "speed.dat"), " 100 \r\n");
        for (const auto& entry : fs::directory_iterator(user)) {
            EXPECT_EQ(entry.path().filename(), "speed.dat") << "left behind: " << entry.path();
        }
        // The drive goes on: the next save works.
        drive->openForWriting("speed.dat");
        drive->write(" 200 \r\n");
        drive->closeAll();
        EXPECT_EQ(get(user / "speed.dat"), " 200 \r\n");
    }
}

// What the home may hold instead of a file: the game reads the shipped copy,
// and a save refused by the host leaves the thing as it was.
TEST_F(DriveTest, SpeedFileThatIsNoFile) {
    put(game / "speed.dat", " 100 \r\n");
    // A folder in the home under the file's name does not hide the shipped copy: the lookup passes
    // over it and reads 100 from the game folder.
    fs::create_directory(user / "speed.dat");
    drive->openForReading("speed.dat");
    EXPECT_EQ(drive->readNumber(), 100);
    drive->closeAll();
    drive->openForWriting("speed.dat");
    drive->write(" 300 \r\n");
    // Opening and writing raise nothing; the refusal comes at the close, when the new file cannot
    // take the place of a folder.
    EXPECT_EQ(errorOf([&] { drive->closeAll(); }), "Path/File access error");
    EXPECT_TRUE(fs::is_directory(user / "speed.dat"));
    // fs::remove deletes a folder only when it is empty, so the name is free for the FIFO only if
    // the failed save left nothing inside.
    fs::remove(user / "speed.dat");
    ASSERT_EQ(::mkfifo((user / "speed.dat").c_str(), 0644), 0);
    drive->openForReading("speed.dat");  // never opens the FIFO, so never blocks
    EXPECT_EQ(drive->readNumber(), 100);
    drive->closeAll();
}

TEST_F(DriveTest, RefusesAFileLargerThanAnyTheGameHas) {
    // The limit is inclusive: a file of exactly maxFileBytes opens, and one byte more is refused.
    put(game / "big.dat", std::string(Drive::maxFileBytes, '1'));
    drive->openForReading("big.dat");
    drive->closeAll();
    put(game / "big.dat", std::string(Drive::maxFileBytes + 1, '1'));
    try {
        drive->openForReading("big.dat");
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Path/File access error");
        EXPECT_EQ(fs::path(e.hostPath), game / "big.dat");
        EXPECT_NE(e.reason.find("larger than"), std::string::npos) << e.reason;
    }
    // The refused open leaves no file behind in the drive, so reading reports that none is open.
    EXPECT_EQ(errorOf([&] { drive->readLine(); }), "Bad file name or number");
}

// Links planted in the home, where the game writes: whatever they lead to
// stays as it was, and no temporary file is left.
TEST_F(DriveTest, NeverWritesThroughAPlantedLink) {
    // The target lies outside both folders, so a change to it can only have come through the link.
    const fs::path precious = root / "precious";
    const struct {
        const char* what;
        const char* link;  // in the home, to `precious`
        bool targetExists;
    } cases[] = {
        {"the old temporary name, to a file", ".speed.dat.writing", true},
        {"the old temporary name, leading nowhere", ".speed.dat.writing", false},
        {"speed.dat itself", "speed.dat", true},
        {"speed.dat itself, leading nowhere", "speed.dat", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and does not follow it, so clearing the home leaves the
        // target alone; the target is then reset separately.
        fs::remove_all(user);
        fs::create_directories(user);
        fs::remove(precious);
        if (c.targetExists) put(precious, "precious");
        fs::create_symlink(precious, user / c.link);
        drive->openForWriting("speed.dat");
        drive->write(" 300 \r\n");
        drive->closeAll();
        // For a link leading nowhere, writing through it would create the target, so it must still
        // be absent.
        EXPECT_EQ(fs::exists(precious), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(get(precious), "precious");
        }
        // The save puts a regular file in place of the link and does not follow it.
        EXPECT_FALSE(fs::is_symlink(user / "speed.dat"));
        EXPECT_EQ(get(user / "speed.dat"), " 300 \r\n");
        for (const auto& entry : fs::directory_iterator(user)) {
            const std::string name = entry.path().filename().string();
            // A link under the old temporary name may stay, since it was there before the save;
            // nothing else may be added.
            EXPECT_TRUE(name == "speed.dat" || name == c.link) << "left behind: " << name;
        }
    }
}

TEST_F(DriveTest, DirectoryListing) {
    put(game / "ball.gfx", "12345");
    put(game / "speed.dat", "1");
    put(user / "speed.dat", "12");
    put(game / "notes.text", "invisible");
    // The redirect target is a single byte above the ASCII range, which the drive must accept as a
    // file name and show unchanged in the listing.
    drive->runCommand("dir *.* > \x94");
    // The listing is the program's scratch: held by the drive, not on the disk.
    std::vector<std::string> lines;
    drive->openForReading("\x94");
    while (!drive->atEndOfFile()) lines.push_back(drive->readLine());
    drive->closeAll();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(user))
        names.push_back(entry.path().filename().string());
    // Only the planted speed.dat is in the home, so the redirect made no host file.
    EXPECT_EQ(names, std::vector<std::string>{"speed.dat"});
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Volume in drive C has no label");
    EXPECT_EQ(lines[3].substr(14), "C:\\VT3");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5].substr(0, 18), ".            <DIR>");
    EXPECT_EQ(lines[6].substr(0, 18), "..           <DIR>");
    // The name fills 9 columns, the extension 3, and the size is right-aligned to end at column
    // 22.
    EXPECT_EQ(lines[7].substr(0, 22), "BALL     GFX         5");
    EXPECT_EQ(lines[8].substr(0, 22), "SPEED    DAT         2");  // the user's copy
    EXPECT_EQ(lines[9].substr(0, 22),
              "\x94" + std::string(20, ' ') + "0");  // created before the listing
    // After those 22 columns come a blank, the 8-character date, two blanks, a 5-character time
    // and the letter a or p: 22 + 17 = 39.
    EXPECT_EQ(lines[7].size(), 39u);
    EXPECT_EQ(lines[7][25], '-');
    EXPECT_TRUE(lines[7][38] == 'a' || lines[7][38] == 'p');
    // The count takes in ".", "..", BALL, SPEED and the listing's own file, which makes 5. The
    // bytes are 5 + 2 + 0 = 7, so the user's 2-byte speed.dat is counted and the hidden game copy
    // is not.
    EXPECT_EQ(lines[10].substr(0, 17), "        5 file(s)");
    EXPECT_EQ(lines[10].substr(17), "          7 bytes");
    EXPECT_NE(lines[11].find(" bytes free"), std::string::npos);
    EXPECT_EQ(lines[12], "");
}

TEST_F(DriveTest, ListingPatternsAndCommandLines) {
    put(game / "ball.gfx", "1");
    put(game / "1.lev", "1");
    // The listing as the program reads it back.
    const auto listed = [&] {
        drive->openForReading("out.txt");
        std::string text;
        while (!drive->atEndOfFile()) text += drive->readLine() + "\r\n";
        drive->closeAll();
        return text;
    };
    // Case, outer blanks and blanks around ">" do not matter, and the pattern also filters out the
    // "." and ".." entries.
    drive->runCommand("  DIR   *.GFX>out.txt ");
    const std::string listing = listed();
    EXPECT_NE(listing.find("BALL     GFX"), std::string::npos);
    EXPECT_EQ(listing.find("1        LEV"), std::string::npos);
    EXPECT_EQ(listing.find("<DIR>"), std::string::npos);
    drive->runCommand("dir ?.lev > C:\\VT3\\out.txt");
    EXPECT_NE(listed().find("1        LEV"), std::string::npos);
    // A pattern without a match is not an error of the command: the listing is still made and says
    // so in its text.
    drive->runCommand("dir none.* > out.txt");
    EXPECT_NE(listed().find("\r\nFile not found\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(user / "out.txt"));
    // A file the program writes under that name is on the disk, and read from there.
    drive->openForWriting("out.txt");
    drive->write("mine");
    drive->closeAll();
    EXPECT_EQ(get(user / "out.txt"), "mine");
    // The saved file replaces the listing held under the same name. The \r\n comes from listed,
    // which adds one to each line it reads.
    EXPECT_EQ(listed(), "mine\r\n");

    // Exactly one form is accepted: dir, one pattern, one ">" and a target. A missing part, a
    // switch, an append, a pipe or another command is refused.
    for (const char* bad : {"del *.*", "dir", "dir *.*", "dir *.* >", "dir *.* >> x", "dir /w > x",
                            "dir *.* > x | more", "command /c dir *.* > x", "dira *.* > x", ""}) {
        EXPECT_EQ(errorOf([&] { drive->runCommand(bad); }), "Illegal function call") << bad;
    }
}

// The listing of drive C: as the game reads it back.
std::string listingOf(Drive& drive) {
    // The listing's own file is in the listing, so callers count three entries, ".", ".." and
    // OUT.TXT, before any file of their own.
    drive.runCommand("dir *.* > out.txt");
    drive.openForReading("out.txt");
    std::string text;
    while (!drive.atEndOfFile()) text += drive.readLine() + "\n";
    drive.closeAll();
    return text;
}

// What a folder may hold besides files: a link is what it leads to, and only
// files are seen on drive C:, read and listed.
TEST_F(DriveTest, OnlyFilesAreSeenAndALinkIsWhatItLeadsTo) {
    // Eight bytes, so the size listed for the link can be recognised as that of the file it leads
    // to.
    put(root / "elsewhere", "12345678");
    fs::create_directory(root / "folder");
    const struct {
        const char* what;
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* listed;  // the start of its line; nullptr when drive C: has no such file
        const char* bytes;   // what reading it gives
    } cases[] = {
        {"a file", "file.dat", [](const fs::path& p) { put(p, "123"); }, "FILE     DAT         3",
         "123"},
        {"a link to a file", "link.dat",
         [&](const fs::path& p) { fs::create_symlink(root / "elsewhere", p); },
         "LINK     DAT         8", "12345678"},
        {"a link to a folder", "dirlink.dat",
         [&](const fs::path& p) { fs::create_directory_symlink(root / "folder", p); }, nullptr,
         nullptr},
        {"a link leading nowhere", "broken.dat",
         [&](const fs::path& p) { fs::create_symlink(root / "nothing", p); }, nullptr, nullptr},
        {"a folder", "sub.dat", [](const fs::path& p) { fs::create_directory(p); }, nullptr,
         nullptr},
        {"a FIFO", "fifo.dat", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The game folder is emptied for each case, so the file counts below depend on this one
        // entry alone.
        fs::remove_all(game);
        fs::create_directory(game);
        c.make(game / c.name);
        const std::string listing = listingOf(*drive);
        if (c.listed) {
            EXPECT_EQ(drive->findForReading(c.name), game / c.name);
            // The newline ties the match to the start of a line, and the blank after the size
            // stops 3 from matching a longer number such as 31.
            EXPECT_NE(listing.find(std::string("\n") + c.listed + " "), std::string::npos)
                << listing;
            // The three fixed entries and the file under test make 4.
            EXPECT_NE(listing.find("        4 file(s)"), std::string::npos) << listing;
            drive->openForReading(c.name);
            EXPECT_EQ(drive->readLine(), c.bytes);
            drive->closeAll();
        } else {
            EXPECT_EQ(drive->findForReading(c.name), std::nullopt);
            // ".", ".." and the listing's own file, and nothing else.
            EXPECT_NE(listing.find("        3 file(s)"), std::string::npos) << listing;
            EXPECT_EQ(errorOf([&] { drive->openForReading(c.name); }), "File not found");
        }
    }
}

// The folders as they may be given: a home reached through a link or spelled
// another way is still the home (its files are the user's), one not made yet
// is made with the folders above it by the first save, and one that cannot be
// made fails the save only; a missing game folder holds nothing.
TEST_F(DriveTest, FoldersAsTheyMayBeGiven) {
    fs::create_directory_symlink(user, root / "link");
    put(root / "plain", "not a folder");
    const struct {
        const char* what;
        fs::path game;
        fs::path home;      // as the drive is given it
        fs::path realHome;  // where the save lands
        bool saves;
    } cases[] = {
        {"the home itself", game, user, user, true},
        {"the home through a link", game, root / "link", user, true},
        {"the home with a trailing slash", game, user.string() + "/", user, true},
        {"the home through a dot", game, user / ".", user, true},
        {"a home not made yet, under folders not made yet", game, root / "new" / "deeper" / "home",
         root / "new" / "deeper" / "home", true},
        {"a home under a file", game, root / "plain" / "home", root / "plain" / "home", false},
        {"a game folder not there", root / "nothing", user, user, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the save left by the case before, which would otherwise hide the game's copy and
        // give 200 where 100 is expected.
        fs::remove(user / "speed.dat");
        put(game / "speed.dat", " 100 \r\n");
        Drive d(c.game, c.home);
        std::vector<FileRead> reads;
        // Collects a record of the reads, so the checks below can tell which layer served each
        // one.
        d.watchReads([&](const FileRead& read) { reads.push_back(read); });
        const bool gameThere = c.game == game;
        if (gameThere) {
            d.openForReading("speed.dat");
            EXPECT_EQ(d.readNumber(), 100);
            d.closeAll();
        } else {
            EXPECT_EQ(errorOf([&] { d.openForReading("speed.dat"); }), "File not found");
            EXPECT_NE(listingOf(d).find("        3 file(s)"), std::string::npos);
        }
        d.openForWriting("speed.dat");
        d.write(" 200 \r\n");
        if (!c.saves) {
            // The home cannot be made because a plain file stands where a folder is needed. Only
            // the save fails: the read above has already worked, and that file must keep its
            // content.
            EXPECT_EQ(errorOf([&] { d.closeAll(); }), "Path/File access error");
            EXPECT_EQ(get(root / "plain"), "not a folder");
            continue;
        }
        d.closeAll();
        EXPECT_EQ(get(c.realHome / "speed.dat"), " 200 \r\n");
        d.openForReading("speed.dat");
        EXPECT_EQ(d.readNumber(), 200);
        d.closeAll();
        ASSERT_FALSE(reads.empty());
        // The layer must be User however the home was spelled, and writtenHere marks a file that
        // this same drive saved.
        EXPECT_EQ(reads.back().where, FileRead::Where::User);
        EXPECT_TRUE(reads.back().writtenHere);
        if (gameThere) {
            // One read before the save and one after it. With no game folder the listing was read
            // as well, so the count is checked only when the folder is there.
            ASSERT_EQ(reads.size(), 2u);
            EXPECT_EQ(reads.front().where, FileRead::Where::Game);
        }
    }
}

// The listing's dates and times are the files' own, to the minute (never
// rounded up), and the folders' are the game folder's.
TEST_F(DriveTest, ListingDatesAreTheFilesOwn) {
    // As a clock on the wall reads it here: "05-04-95   9:07a".
    const auto wallClock = [](std::time_t when) {
        std::tm tm{};
        localtime_r(&when, &tm);
        char text[40];
        // %l gives the hour from 1 to 12, padded with a blank to two places, so the column keeps
        // its width at 9:07 as at 11:59.
        std::strftime(text, sizeof text, "%m-%d-%y  %l:%M", &tm);
        // Hours 0 to 11 take a, so midnight reads 12:00a and noon 12:00p.
        return std::string(text) + (tm.tm_hour < 12 ? 'a' : 'p');
    };
    const struct {
        const char* name;
        const char* line;  // its line's start
        // The late case is one nanosecond short of a new minute. In UTC it must read 11:59p on
        // 12-31-03; rounding up would give 12:00a on the next day, in another year.
        std::time_t seconds;
        long nanoseconds;
    } cases[] = {
        {"morning.dat", "MORNING  DAT", 799'664'820, 0},           // a spring morning of 1995
        {"late.dat", "LATE     DAT", 1'072'915'199, 999'999'999},  // a second before a new year
        {"noon.dat", "NOON     DAT", 1'500'000'000, 500'000'000},
    };
    for (const auto& c : cases) put(game / c.name, "x");
    const auto setTime = [](const fs::path& p, std::time_t seconds, long nanoseconds) {
        // The first entry sets the access time and the second the modification time; both get the
        // same value.
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << std::strerror(errno);
    };
    for (const auto& c : cases) setTime(game / c.name, c.seconds, c.nanoseconds);
    const std::time_t folderTime = 1'234'567'890;
    // The folder's time is set last, because creating files in it changes its modification time.
    setTime(game, folderTime, 0);

    const std::string listing = listingOf(*drive);
    const auto lineOf = [&](const std::string& start) {
        const std::size_t at = listing.find("\n" + start);
        if (at == std::string::npos) return std::string("(no line)");
        // Starts after the newline that was matched and stops before the next one, so the caller
        // gets exactly one line.
        return listing.substr(at + 1, listing.find('\n', at + 1) - at - 1);
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineOf(c.line).substr(22), " " + wallClock(c.seconds)) << c.name;
    }
    // The blanks after the dot keep this from matching the ".." line.
    EXPECT_EQ(lineOf(".    ").substr(22), " " + wallClock(folderTime));
    EXPECT_EQ(lineOf("..   ").substr(22), " " + wallClock(folderTime));
}

}  // namespace
}  // namespace vt3
