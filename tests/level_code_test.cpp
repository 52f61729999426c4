// Level codes: every shipped level and a table of edge boards go through a
// code and back byte for byte; every mistyped or cut code is refused with
// a message; the programs read and play codes.
#include "port/level_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "port/shared_level.h"
#include "run/temporary_dir.h"
#include "run_vt3.h"

namespace fs = std::filesystem;

namespace vt3::test {
namespace {

using port::CodedLevel;
using port::decodeCode;
using port::encodeLevel;
using port::encodePack;
using port::LevelCodeError;

const fs::path dataDir = VT3_SOURCE_DATA_DIR;
const std::string vt3Levels = std::string(VT3_BINARY_DIR) + "/vt3-levels";

// The board comes from the file's text, but the theme is worked out from the level's number, two
// levels to a theme: levels 1 and 2 give 1, level 9 gives 5, level 22 gives 11. Tests that compare
// themes rely on this rule.
CodedLevel shippedLevel(int n) {
    CodedLevel level = port::levelFromFileText(readFile(dataDir / (std::to_string(n) + ".lev")));
    level.theme = (n + 1) / 2;  // the game's theme of level n
    return level;
}

// The error a code gives, or "" when it reads.
std::string errorOf(const std::string& code) {
    // Only LevelCodeError is turned into text. An exception of another type passes through and
    // fails the calling test, so a code counts as refused only when decodeCode rejects it in its
    // own way.
    try {
        decodeCode(code);
        return {};
    } catch (const LevelCodeError& e) {
        return e.what();
    }
}

// Each file is compared twice after the trip: as a CodedLevel, which covers the theme as well, and
// as file text, which would show a difference in how the board is written out again.
TEST(LevelCode, ShippedLevelsGoThroughACodeAndBackByteForByte) {
    std::vector<std::size_t> lengths;
    std::vector<CodedLevel> all;
    for (int n = 1; n <= 22; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const std::string file = readFile(dataDir / (std::to_string(n) + ".lev"));
        const CodedLevel level = shippedLevel(n);
        const std::string code = encodeLevel(level);
        const port::LevelCode back = decodeCode(code);
        ASSERT_FALSE(back.pack);
        ASSERT_EQ(back.levels.size(), 1u);
        EXPECT_EQ(back.levels[0], level);
        EXPECT_EQ(port::levelFileText(back.levels[0]), file);
        lengths.push_back(code.size());
        all.push_back(level);
    }
    // Short enough for a link anyone can paste: docs/level-code.md lists the
    // lengths.
    std::sort(lengths.begin(), lengths.end());
    // With 22 sorted lengths, places 10 and 11 are the middle two, so this bounds the median while
    // the next line bounds the longest. Both places exist here because a failed ASSERT in the loop
    // leaves the test. Integer division lets a sum of 201 still pass as 100.
    EXPECT_LE((lengths[10] + lengths[11]) / 2, 100u);
    EXPECT_LE(lengths.back(), 140u);

    const std::string pack = encodePack(all, "The shipped levels");
    const port::LevelCode back = decodeCode(pack);
    EXPECT_TRUE(back.pack);
    EXPECT_EQ(back.title, "The shipped levels");
    ASSERT_EQ(back.levels.size(), 22u);
    // The levels went into the pack with themes 1 to 11 but are expected back with theme 1, so the
    // expected copy is changed before the comparison. The size check above must stay an ASSERT,
    // since the loop indexes back.levels by the size of the other vector.
    for (std::size_t i = 0; i < all.size(); ++i) {
        CodedLevel level = all[i];
        level.theme = 1;  // a pack's levels take the themes of their numbers
        EXPECT_EQ(back.levels[i], level) << "level " << i + 1;
    }
}

// Boards at the edges of what a code holds.
std::vector<std::pair<std::string, CodedLevel>> edgeBoards() {
    std::vector<std::pair<std::string, CodedLevel>> boards;
    // A default CodedLevel has to be encodable as it stands, although it has no ball. Encoding
    // checks only what a code can hold; whether a board can be played is decided elsewhere.
    boards.emplace_back("empty", CodedLevel{});
    CodedLevel full;
    full.cells.fill(1);
    boards.emplace_back("all walls", full);
    for (std::uint8_t kind = 0; kind < CodedLevel::cellKinds; ++kind) {
        CodedLevel level;
        // The inside gets the next kind, and the modulo wraps the last kind round to 0, so the
        // border set below differs from the inside for every kind. A cell lost or shifted at an
        // edge then shows up in the comparison.
        level.cells.fill(std::uint8_t((kind + 1) % CodedLevel::cellKinds));
        // The arguments of at() are column, then row. The literals 18 and 29 stand for the last
        // row and column and must follow if the board's size ever changes.
        for (int c = 0; c < CodedLevel::columns; ++c) level.at(c, 0) = level.at(c, 18) = kind;
        for (int r = 0; r < CodedLevel::rows; ++r) level.at(0, r) = level.at(29, r) = kind;
        // Keeps the theme within 1 to 11 while varying it: kind 0 gives 1, kind 10 gives 11, and
        // kind 11 starts again at 1. A theme outside that range would make encodeLevel throw.
        level.theme = 1 + kind % 11;
        boards.emplace_back("kind " + std::to_string(kind) + " on every edge", level);
        CodedLevel every;
        every.cells.fill(kind);
        boards.emplace_back("all kind " + std::to_string(kind), every);
    }
    CodedLevel twoStarts = port::levelFromFileText(readFile(dataDir / "1.lev"));
    twoStarts.at(5, 5) = 2;
    twoStarts.at(20, 12) = 2;
    boards.emplace_back("two starts", twoStarts);
    CodedLevel mixed;
    // Steps of 7 modulo 13 reach every kind, and i / 30 shifts each row by one more, so
    // neighbouring cells differ and rows do not line up. The first row begins 0, 7, 1, 8, and the
    // second row begins with 211 % 13 = 3.
    for (std::size_t i = 0; i < mixed.cells.size(); ++i)
        mixed.cells[i] = std::uint8_t((i * 7 + i / 30) % CodedLevel::cellKinds);
    mixed.theme = 11;
    std::string title;
    // Collects the printable characters from the blank (32) up to 'G' (71), which makes 40, the
    // longest title a code takes. The title therefore also begins with a blank that has to
    // survive.
    for (char c = 32; c < 127 && title.size() < 40; ++c) title += c;
    mixed.title = title;
    boards.emplace_back("every kind mixed, theme 11, a 40-character title", mixed);
    CodedLevel titled = shippedLevel(3);
    // A decoder that trimmed titles, or took a blank one for none, would fail on this board.
    titled.title = " ";
    boards.emplace_back("a title of one blank", titled);
    return boards;
}

TEST(LevelCode, EdgeBoardsGoThroughACodeAndBack) {
    std::vector<CodedLevel> pack;
    for (const auto& [name, level] : edgeBoards()) {
        SCOPED_TRACE(name);
        const std::string code = encodeLevel(level);
        // These 64 characters can stand in a link after '#' without being escaped, so a code must
        // contain nothing else.
        EXPECT_EQ(code.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        const port::LevelCode back = decodeCode(code);
        ASSERT_EQ(back.levels.size(), 1u);
        EXPECT_EQ(back.levels[0], level);
        // A link's whole text, or just what follows '#', reads the same.
        EXPECT_EQ(decodeCode("https://example.org/vt3/index.html#" + code), back);
        // Only the cells are compared, because theme and title are set on a level after its file
        // is read.
        EXPECT_EQ(port::levelFromFileText(port::levelFileText(level)).cells, level.cells);
        CodedLevel inPack = level;
        inPack.theme = 1;
        // A pack takes at most 22 levels, so only the first boards join it: the empty one, the
        // walls, and both boards of kinds 0 to 9. Reordering edgeBoards changes what the pack
        // covers.
        if (pack.size() < 22) pack.push_back(inPack);
    }
    EXPECT_EQ(decodeCode(encodePack(pack)).levels, pack);
}

TEST(LevelCode, WhatACodeCannotHoldIsRefused) {
    CodedLevel level = shippedLevel(1);
    // Each number lies one step outside its range: cell 13 after 12, themes 0 and 12 around 1 to
    // 11, 41 characters after 40. Moving a limit means changing its case here as well as the
    // message.
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(CodedLevel&);
        const char* message;
    } cases[] = {
        {"cell 13", [](CodedLevel& l) { l.at(3, 3) = 13; }, "cell codes go from 0 to 12"},
        {"theme 0", [](CodedLevel& l) { l.theme = 0; }, "themes go from 1 to 11"},
        {"theme 12", [](CodedLevel& l) { l.theme = 12; }, "themes go from 1 to 11"},
        {"41 characters", [](CodedLevel& l) { l.title = std::string(41, 'x'); }, "at most 40"},
        {"a tab", [](CodedLevel& l) { l.title = "a\tb"; }, "printable ASCII"},
        {"a byte over 126", [](CodedLevel& l) { l.title = "caf\xc3\xa9"; }, "printable ASCII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one fault from hiding another: every level tried here
        // is wrong in a single way.
        CodedLevel spoilt = level;
        c.spoil(spoilt);
        try {
            encodeLevel(spoilt);
            ADD_FAILURE() << "encoded";
        } catch (const LevelCodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A pack holds 1 to 22 levels. None and 23 are refused, and the last line shows that 22 still
    // fits, so the limit is not set too low.
    EXPECT_THROW(encodePack({}), LevelCodeError);
    EXPECT_THROW(encodePack(std::vector<CodedLevel>(23, level)), LevelCodeError);
    EXPECT_NO_THROW(encodePack(std::vector<CodedLevel>(22, level)));
}

TEST(LevelCode, EveryMistypedOrCutCodeIsRefused) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    CodedLevel level = shippedLevel(16);
    level.title = "Diamonds";
    // A single level and a pack are both put through the whole set of mistakes, the level with a
    // title so that damage to title characters is covered too.
    for (const std::string& code : {encodeLevel(level), encodePack({level, shippedLevel(2)})}) {
        SCOPED_TRACE(code);
        // Every character replaced by every other.
        for (std::size_t i = 0; i < code.size(); ++i) {
            for (const char c : alphabet) {
                // Putting the same character back would leave a valid code, which must not be
                // expected to fail. That leaves 63 wrong characters to try at each place.
                if (c == code[i]) continue;
                std::string typo = code;
                typo[i] = c;
                EXPECT_NE(errorOf(typo), "") << "place " << i << " as " << c;
            }
        }
        // Cut at every length, one character left out, two swapped, one added.
        for (std::size_t n = 0; n < code.size(); ++n) {
            EXPECT_NE(errorOf(code.substr(0, n)), "") << "cut to " << n;
            EXPECT_NE(errorOf(code.substr(0, n) + code.substr(n + 1)), "") << "without " << n;
            // Swapping two equal neighbours changes nothing and the code would rightly read, so
            // such pairs are left out, as is the last character, which has no right neighbour.
            if (n + 1 < code.size() && code[n] != code[n + 1]) {
                std::string swapped = code;
                std::swap(swapped[n], swapped[n + 1]);
                EXPECT_NE(errorOf(swapped), "") << "swapped at " << n;
            }
            for (const char c : {'A', 'x', '_'}) {
                // The extra character goes in before place n, so the end of the code is not
                // reached here; the next test appends one there.
                EXPECT_NE(errorOf(code.substr(0, n) + c + code.substr(n)), "")
                    << c << " added at " << n;
            }
        }
        // The control for the loops above: if the untouched code were refused as well, all those
        // refusals would prove nothing.
        EXPECT_EQ(errorOf(code), "");
    }
}

TEST(LevelCode, ARefusedCodeSaysWhatIsWrong) {
    const std::string code = encodeLevel(shippedLevel(5));
    // The first character is judged apart from the rest: 'E' and 'z' there mean a newer version,
    // while 'A' means no level code. Places in messages count from 1, so the '+' put in at index
    // 10 is reported at place 11. The last case is one character over the longest code accepted.
    const struct {
        std::string code;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"#", "empty"},
        {code.substr(0, 3), "cut short"},
        {code.substr(0, code.size() - 1), "damaged"},
        {code + "A", "damaged"},
        {"E" + code.substr(1), "newer version"},
        {"z" + code.substr(1), "newer version"},
        {"A" + code.substr(1), "no level code"},
        {code.substr(0, 10) + "+" + code.substr(11), "'+' at place 11"},
        {code.substr(0, 10) + "\x01" + code.substr(11), "no letter or digit"},
        {std::string(port::maxCodeLength + 1, 'C'), "no level code is longer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.substr(0, 60));
        const std::string error = errorOf(c.code);
        // This also catches a code that reads by mistake: errorOf then gives an empty string, in
        // which no fragment is found.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(LevelCode, TheLevelToolEncodesAndDecodesFilesAndPacks) {
    TemporaryDir dir("vt3-code-test");
    // A level: its code, and the file back from it, byte for byte.
    Vt3Run code = runCommandLine("'" + vt3Levels + "' encode --title 'Four rooms' '" +
                                 (dataDir / "9.lev").string() + "'");
    ASSERT_EQ(code.status, 0) << code.out;
    // The code is quoted into later commands and handed to decodeCode, so it must stand without
    // the line end. The ASSERT before it stops a failed run from getting this far.
    code.out.pop_back();  // the line end
    // No theme is given on the command line; the tool gives 9.lev the theme (9 + 1) / 2 = 5, as
    // shippedLevel does.
    EXPECT_EQ(decodeCode(code.out).levels[0].theme, 5);
    EXPECT_EQ(decodeCode(code.out).levels[0].title, "Four rooms");
    const Vt3Run decoded = runCommandLine("'" + vt3Levels + "' decode '" + code.out + "' '" +
                                          (dir.path / "9.lev").string() + "'");
    ASSERT_EQ(decoded.status, 0) << decoded.out;
    EXPECT_EQ(decoded.out, "theme 5, \"Four rooms\"\n");
    EXPECT_EQ(readFile(dir.path / "9.lev"), readFile(dataDir / "9.lev"));

    // The whole pack, into a folder that --levels reads.
    Vt3Run pack = runCommandLine("'" + vt3Levels + "' encode '" + dataDir.string() + "'");
    ASSERT_EQ(pack.status, 0) << pack.out;
    pack.out.pop_back();
    const Vt3Run packOut = runCommandLine("'" + vt3Levels + "' decode '" + pack.out + "' '" +
                                          (dir.path / "pack").string() + "'");
    ASSERT_EQ(packOut.status, 0) << packOut.out;
    // The test does not create the pack folder, so the tool has to make it, and must name the
    // files by their place in the pack, from 1.lev to 22.lev.
    for (int n = 1; n <= 22; ++n) {
        const std::string name = std::to_string(n) + ".lev";
        EXPECT_EQ(readFile(dir.path / "pack" / name), readFile(dataDir / name)) << name;
    }

    // A level the check fails is not coded unless asked; a damaged code is
    // refused.
    const std::string unsolvable = std::string(VT3_TESTS_DIR) + "/fixtures/levels/unsolvable.lev";
    const Vt3Run refused = runCommandLine("'" + vt3Levels + "' encode '" + unsolvable + "'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("unsolvable"), std::string::npos) << refused.out;
    EXPECT_EQ(runCommandLine("'" + vt3Levels + "' encode --unchecked '" + unsolvable + "'").status,
              0);
    const Vt3Run damaged =
        runCommandLine("'" + vt3Levels + "' decode '" + code.out.substr(0, 20) + "'");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("damaged"), std::string::npos) << damaged.out;
}

// Encodes a fixture without judging whether it can be solved, which is how the tests get codes for
// unplayable boards. The theme stays at its default, seen as theme=1 in the output of the lost
// game.
std::string codeOfFixture(const std::string& name) {
    const std::string file = std::string(VT3_TESTS_DIR) + "/fixtures/levels/" + name;
    return encodeLevel(port::levelFromFileText(readFile(file)));
}

TEST(LevelCode, TheGamePlaysASharedLevelAloneAndSaysHowItEnded) {
    CodedLevel seven = shippedLevel(7);
    // Level 7 would have theme 4 by its number, so theme=9 in the output can only come from the
    // code.
    seven.theme = 9;
    const std::string code = encodeLevel(seven);
    const std::string trapped = codeOfFixture("trap_crossed.lev");
    // In the solved case the second state command prints nothing, because the run has ended by
    // then. In the lost case state is asked after four of the five falls, hence lives=1.
    const struct {
        const char* name;
        std::string code;
        std::string script;
        const char* out;
    } cases[] = {
        // Straight on the level, in its theme, with the game's five lives;
        // the shortest solution solves it and the run ends there.
        {"solved", code, "idle\nstate\nkey up left up right down left right\nidle\nstate\n",
         "level=1 theme=9 lives=5 speed=300 ball=22,17 start=22,17 mode=graphics\n"
         "level solved\n"},
        {"given up", code, "idle\nkey esc\nidle\n", "level given up\n"},
        // The game's own key that completes a level is no solution.
        {"skipped", code, "idle\nkey m\nidle\n", "level skipped\n"},
        // Five times into the trap: the game's own game over.
        {"lost", trapped,
         "idle\nkey right\nidle\nkey right\nidle\nkey right\nidle\n"
         "key right\nidle\nstate\nkey right\nidle\n",
         "level=1 theme=1 lives=1 speed=300 ball=2,9 start=2,9 mode=graphics\nlevel lost\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vt3Run run = runVt3("--level '" + c.code + "'", c.script);
        // However the level ends, solved, lost, skipped or given up, the exit status is 0; the
        // outcome is told only by the last line of output.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(LevelCode, ASharedLevelIsCaptionedAndToldByItsTitle) {
    CodedLevel seven = shippedLevel(7);
    seven.title = "Corner shot";
    CodedLevel untitled = shippedLevel(7);
    untitled.title.clear();
    // Two spellings are needed because an untitled level is named inside a line by the caption but
    // begins a spoken sentence, with a capital. A title is quoted and stays the same in both.
    const struct {
        std::string code;
        std::string caption, told;
    } cases[] = {
        {encodeLevel(seven), "\"Corner shot\"", "\"Corner shot\""},
        {encodeLevel(untitled), "a shared level", "A shared level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const Vt3Run run = runVt3("--speak --level '" + c.code + "'",
                                  "idle\ncaption\nkey s\nkey up left up right down left right\n"
                                  "idle\n");
        EXPECT_EQ(run.status, 0) << run.out;
        for (const std::string& line : {
                 "caption " + c.caption + "\n",
                 c.told + ", 5 lives. The ball is at ",
                 c.told + ", 5 lives.\n",
                 ": " + c.caption + " done.\n",
             }) {
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
        }
        // The first letter is left off so that both "Level 1" and "level 1" are caught. The game
        // runs a shared level as its level 1, and that number must not reach the player.
        EXPECT_EQ(run.out.find("evel 1"), std::string::npos) << run.out;
    }
}

TEST(LevelCode, TheGameRefusesACodeItCannotPlay) {
    const std::string code = encodeLevel(shippedLevel(7));
    // Several of these codes decode without error, among them the board with no ball and the pack
    // of one level. The game has to refuse them itself, with status 2, the same as for a wrong
    // option.
    const struct {
        const char* name;
        std::string code;
        const char* says;
    } cases[] = {
        {"cut", code.substr(0, 25), "damaged"},
        {"newer", "G" + code.substr(1), "newer version"},
        {"unsolvable", codeOfFixture("unsolvable.lev"), "unsolvable"},
        {"no ball", encodeLevel(CodedLevel{}), "no BallStart"},
        {"endless", codeOfFixture("portal_loop.lev"), "for ever"},
        {"a pack", encodePack({shippedLevel(1)}), "pack of 1 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vt3Run run = runVt3("--level '" + c.code + "'", "idle\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    // The code is playable by itself, so the refusal comes from giving --level and --levels
    // together.
    EXPECT_EQ(runVt3("--level '" + code + "' --levels .", "").status, 2);
}

}  // namespace
}  // namespace vt3::test

namespace vt3::test {
namespace {

TEST(LevelCode, ATryOutPlaysAnyLevelWithABallAndNoEndlessMove) {
    // The two flags hold the expected result of the normal read and of the try-out. The try-out
    // also lets through unsolvable boards, boards with two balls and boards that are not enclosed,
    // but still refuses a missing ball, an endless move and a damaged code.
    const struct {
        const char* name;
        std::string code;
        bool shared, tryOut;
    } cases[] = {
        {"solvable", encodeLevel(shippedLevel(4)), true, true},
        {"unsolvable", codeOfFixture("unsolvable.lev"), false, true},
        {"two balls", codeOfFixture("two_balls.lev"), false, true},
        {"not enclosed", codeOfFixture("edge.lev"), false, true},
        {"no ball", encodeLevel(CodedLevel{}), false, false},
        {"endless", codeOfFixture("portal_loop.lev"), false, false},
        {"damaged", encodeLevel(shippedLevel(4)).substr(1), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const port::SharedLevelRead shared = port::readSharedLevel(c.code);
        EXPECT_EQ(shared.level.has_value(), c.shared) << shared.why;
        // The reason is filled exactly when there is no level, so a caller may test either one.
        EXPECT_EQ(shared.why.empty(), c.shared);
        EXPECT_EQ(port::readSharedLevel(c.code, true).level.has_value(), c.tryOut);
    }
}

}  // namespace
}  // namespace vt3::test
