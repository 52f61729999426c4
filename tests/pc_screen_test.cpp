// The emulated PC's screens: text printing, wrapping and scrolling in the
// window, the cursor's limits, pixels, lines and exclusive-or sprites.
#include <algorithm>

#include "pc/error.h"
#include "pc/font.h"
#include "pc/numbers.h"
#include "pc_fixture.h"

namespace vt3::test {
namespace {

using Screen = PcTest;

// Besides choosing 80 or 40 columns, this is the reset between passes of the looping tests: they
// count on a mode call to blank the screen, restore the default window and bring the cursor back
// to row 1, column 1.
void setMode(bool text) { text ? setTextMode() : setGraphicsMode(); }

// Pixels painted in colour 0 are not counted, so a test that counts what it drew has to draw in
// another colour.
int nonZero(const Pc& pc) {
    const std::uint8_t* g = pc.display().graphics;
    return int(std::count_if(g, g + Pc::width * Pc::height, [](std::uint8_t v) { return v != 0; }));
}

TEST_F(Screen, WrapsAtTheLastColumnAndALineEndAfterAFullRowAdvancesOneRow) {
    // A column of 0 in either cursor stands for the last column, which is 80 in text and 40 in
    // graphics; the loop puts in the real number.
    struct Case {
        const char* name;
        LineEnding afterRow;
        std::string next;
        std::pair<int, int> cursorBefore;  // after the full row (and line end)
        std::pair<int, int> cursorAfter;   // after `next`
    };
    // In graphics, 40 X's leave the cursor at (1,40), not (2,1): the wrap is held back until
    // another character comes. The B then goes to (2,1) and leaves the cursor at (2,2). A line end
    // after the full row uses up that pending wrap, so it gives (2,1) and not (3,1).
    const Case cases[] = {
        {"full row waits on the last column", NoLineEnd, "", {1, 0}, {1, 0}},
        {"the next character wraps", NoLineEnd, "B", {1, 0}, {2, 2}},
        {"a line end takes one row only", LineEnd, "B", {2, 1}, {2, 2}},
    };
    for (bool text : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (text ? " (text)" : " (graphics)"));
            setMode(text);
            const int columns = text ? 80 : 40;
            printText(std::string(columns, 'X'), c.afterRow);
            auto before = c.cursorBefore;
            if (before.second == 0) before.second = columns;
            EXPECT_EQ(cursor(), before);
            printText(c.next, NoLineEnd);
            auto after = c.cursorAfter;
            if (after.second == 0) after.second = columns;
            EXPECT_EQ(cursor(), after);
            EXPECT_EQ(rowText(1), std::string(columns, 'X'));
            EXPECT_EQ(rowText(2), c.next);
            EXPECT_EQ(rowText(3), "");
        }
    }
}

TEST_F(Screen, ALineEndGoesToColumnOneOfTheNextRow) {
    setGraphicsMode();
    printText("AB", LineEnd);
    printText("C", NoLineEnd);
    // A number has a place for its sign in front and a blank behind. After "C", 12 therefore reads
    // "C 12", while -3 puts its minus in the sign's place. The blank behind does not show in
    // rowText but moves the cursor: "-3" and the blank fill columns 1 to 3, leaving it at column
    // 4.
    printNumber(12, LineEnd);
    printNumber(-3, NoLineEnd);
    EXPECT_EQ(rowText(1), "AB");
    EXPECT_EQ(rowText(2), "C 12");
    EXPECT_EQ(rowText(3), "-3");
    EXPECT_EQ(cursor(), std::make_pair(3, 4));
}

TEST_F(Screen, ScrollsTheWholeDefaultWindowButNotRow25) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "graphics");
        setMode(text);
        moveCursor(25, 1);
        printText("LAST", NoLineEnd);
        moveCursor(1, 1);
        // The first 23 line ends only move down. The one after R24, on the window's last row,
        // scrolls once: R1 is lost, R2 comes to row 1 and row 24 is left blank for the cursor.
        for (int i = 1; i <= 24; ++i) printText("R" + std::to_string(i), LineEnd);
        EXPECT_EQ(rowText(1), "R2");
        EXPECT_EQ(rowText(23), "R24");
        EXPECT_EQ(rowText(24), "");
        EXPECT_EQ(rowText(25), "LAST");
        EXPECT_EQ(cursor(), std::make_pair(24, 1));
    }
}

TEST_F(Screen, ScrollsOnlyInsideACustomWindow) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "graphics");
        setMode(text);
        const int columns = text ? 80 : 40;
        // The rows around the window are written before it is set, because afterwards rows 4 and 9
        // would be out of the cursor's reach.
        moveCursor(4, 1);
        printText("ABOVE", NoLineEnd);
        moveCursor(9, 1);
        printText("BELOW", NoLineEnd);
        setTextWindow(5, 8);
        EXPECT_EQ(cursor(), std::make_pair(5, 1));
        // Four rows take five lines with two scrolls, one at the line end after "d" and one after
        // "e". That drops "a" and "b" and leaves row 8 blank.
        for (const char* line : {"a", "b", "c", "d", "e"}) printText(line, LineEnd);
        EXPECT_EQ(rowText(5), "c");
        EXPECT_EQ(rowText(6), "d");
        EXPECT_EQ(rowText(7), "e");
        EXPECT_EQ(rowText(8), "");
        // Wrapping past the window's last row scrolls in the same way.
        printText(std::string(columns, 'W') + "Y", NoLineEnd);
        // The W's fill row 8 without scrolling; only the Y, which has to wrap, moves everything
        // up, so "e" goes from row 7 to row 6.
        EXPECT_EQ(rowText(6), "e");
        EXPECT_EQ(rowText(7), std::string(columns, 'W'));
        EXPECT_EQ(rowText(8), "Y");
        EXPECT_EQ(rowText(4), "ABOVE");
        EXPECT_EQ(rowText(9), "BELOW");
    }
}

TEST_F(Screen, ALineEndOnRow25ScrollsTheWindowAndCarriesOnAtItsLastRow) {
    setGraphicsMode();
    printText("FIRST", NoLineEnd);
    moveCursor(25, 1);
    // Row 25 lies outside the window, so its line end cannot move down. It leaves FOOT in place,
    // scrolls rows 1 to 24 and puts the cursor on row 24.
    printText("FOOT", LineEnd);
    printText("NEXT", NoLineEnd);
    EXPECT_EQ(rowText(25), "FOOT");
    EXPECT_EQ(rowText(24), "NEXT");
    EXPECT_EQ(rowText(1), "");  // the window moved up one row
}

TEST_F(Screen, ACharacterPaintsItsWholeCellSoBlanksErase) {
    setGraphicsMode();
    // Colour 5 fills the first two character cells, so that a background pixel the letter failed
    // to paint would still show as 5.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 8; ++y) plotPixel(float(x), float(y), 5);
    setTextColour(14);
    printText("A", NoLineEnd);
    const std::uint8_t* g = pc->display().graphics;
    // The font has eight bytes a character, one for each pixel row, with the highest bit leftmost.
    // A set bit must give colour 14 and a clear one 0, not the 5 that was there.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(g[y * Pc::width + x], (font8x8['A' * 8 + y] & (0x80 >> x)) ? 14 : 0)
                << x << "," << y;
    EXPECT_EQ(g[8], 5);  // the next cell is untouched
    moveCursor(1, 1);
    printText(" ", NoLineEnd);
    EXPECT_EQ(nonZero(*pc), 64);  // only the colour 5 of the second cell is left
}

TEST_F(Screen, ClearScreenClearsAllGraphicsButOnlyTheTextWindow) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "graphics");
        setMode(text);
        moveCursor(1, 1);
        printText("TOP", NoLineEnd);
        moveCursor(25, 1);
        printText("FOOT", NoLineEnd);
        // Set only after TOP and FOOT are printed, which leaves both outside the window that
        // clearScreen works on in text mode.
        setTextWindow(3, 10);
        printText("IN", NoLineEnd);
        clearScreen();
        EXPECT_EQ(rowText(3), "");
        EXPECT_EQ(rowText(1), text ? "TOP" : "");
        EXPECT_EQ(rowText(25), text ? "FOOT" : "");
        EXPECT_EQ(cursor(), std::make_pair(3, 1));
    }
}

TEST_F(Screen, AModeSwitchClearsAndResetsTheWindowButKeepsTheColour) {
    setGraphicsMode();
    setTextWindow(5, 6);
    setTextColour(9);
    printText("X", NoLineEnd);
    setTextMode();
    EXPECT_EQ(rowText(5), "");
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_NO_THROW(moveCursor(24, 1));  // the window is 1-24 again
    printText("Y", NoLineEnd);
    // Row 24, column 1 is index 23 * 80, as the buffer counts from 0. The colour 9 was chosen in
    // graphics mode and has to survive the switch.
    EXPECT_EQ(pc->display().text[23 * 80].colour, 9);
}

TEST_F(Screen, MoveCursorMustStayInTheWindowOrOnRow25) {
    struct Case {
        bool text;
        float row, column;
        bool legal;
    };
    // The window is 5 to 10, and rows are rounded before they are checked: 4.5 becomes 4 and is
    // refused, 10.5 becomes 10 and is accepted. Row 24 is on the screen but still illegal, since
    // only row 25 is exempt from the window.
    const Case cases[] = {
        {false, 5, 1, true},     {false, 10, 40, true}, {false, 25, 1, true},
        {false, 4, 1, false},    {false, 11, 1, false}, {false, 24, 1, false},
        {false, 5, 0, false},    {false, 5, 41, false}, {true, 5, 80, true},
        {true, 5, 81, false},    {true, 26, 1, false},  {false, 4.5f, 1, false},
        {false, 10.5f, 1, true},  // the nearest even whole number: 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.text ? "text " : "graphics ") << c.row << "," << c.column);
        setMode(c.text);
        // Must follow the mode call, which would put the window back to 1-24.
        setTextWindow(5, 10);
        if (c.legal) {
            moveCursor(c.row, c.column);
            EXPECT_EQ(cursor(), std::make_pair(int(wholeNumber(c.row)), int(c.column)));
        } else {
            // Caught by hand rather than with EXPECT_THROW, so that the message can be checked as
            // well as the type.
            try {
                moveCursor(c.row, c.column);
                ADD_FAILURE() << "no error";
            } catch (const RuntimeError& e) {
                EXPECT_STREQ(e.what(), "Illegal function call");
            }
        }
    }
}

TEST_F(Screen, MoveCursorWithARowOnlyKeepsTheColumnAndRoundsHalvesToEven) {
    setGraphicsMode();
    // Halves go to the even neighbour, down for 2.5 and up for 7.5, giving (2,8).
    moveCursor(2.5f, 7.5f);
    EXPECT_EQ(cursor(), std::make_pair(2, 8));
    moveCursor(3.5f);
    EXPECT_EQ(cursor(), std::make_pair(4, 8));
    EXPECT_THROW(moveCursor(0), RuntimeError);
}

TEST_F(Screen, PlotPixelTakesTheLowEightBitsAndIgnoresPointsOffTheScreen) {
    setGraphicsMode();
    // 257 is 0x101, whose low eight bits are 1; the -1 on the next line keeps all eight and is
    // stored as 255.
    plotPixel(0, 0, 257);
    plotPixel(319, 199, -1);
    plotPixel(2.5f, 0, 3);  // x 2
    // One point just past each edge. Without a check, x 320 in row 0 would be index 320, the first
    // pixel of row 1, and the count below would be 4 instead of 3.
    for (auto [x, y] : {std::pair{-1, 0}, {320, 0}, {0, -1}, {0, 200}})
        plotPixel(float(x), float(y), 7);
    const std::uint8_t* g = pc->display().graphics;
    EXPECT_EQ(g[0], 1);
    EXPECT_EQ(g[199 * 320 + 319], 255);
    EXPECT_EQ(g[2], 3);
    EXPECT_EQ(nonZero(*pc), 3);
}

TEST_F(Screen, DrawLineIncludesBothEndsAndIsClipped) {
    struct Case {
        float x1, y1, x2, y2;
        int pixels;
        std::pair<int, int> mustBeSet;
    };
    // An unclipped line has one pixel more than its longer side: (0,0)-(9,3) gives 10. From x -5
    // to 5 there are 11 points, of which 0 to 5 are on the screen, so 6 remain; from 315 to 325
    // only 315 to 319 remain, which is 5.
    const Case cases[] = {
        {0, 0, 4, 4, 5, {4, 4}},  {10, 3, 2, 3, 9, {2, 3}}, {-5, 10, 5, 10, 6, {0, 10}},
        {0, 0, 9, 3, 10, {9, 3}}, {7, 7, 7, 7, 1, {7, 7}},  {315, 199, 325, 199, 5, {319, 199}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
        setGraphicsMode();
        drawLine(c.x1, c.y1, c.x2, c.y2, 4);
        EXPECT_EQ(nonZero(*pc), c.pixels);
        EXPECT_EQ(pc->display().graphics[c.mustBeSet.second * 320 + c.mustBeSet.first], 4);
    }
}

TEST_F(Screen, CapturedSpriteIncludesItsCornersAndXorTwiceRestores) {
    setGraphicsMode();
    // A rising diagonal in which each pixel has its own colour, from 20 at (0,10) to 30 at (10,0),
    // so a sprite stored mirrored or turned would be noticed.
    for (int i = 0; i <= 10; ++i) plotPixel(float(i), float(10 - i), float(20 + i));
    plotPixel(10, 10, 99);
    Sprite sprite;
    captureSprite(0, 0, 10, 10, sprite);
    ASSERT_EQ(sprite.width, 11);
    ASSERT_EQ(sprite.height, 11);
    EXPECT_EQ(sprite.pixels[10 * 11 + 10], 99);
    EXPECT_EQ(sprite.pixels[10], 30);  // (10, 0)

    // This bar lies under sprite row 5, as the sprite is drawn from y 45. It lets the exclusive-or
    // be checked over a background that is not 0.
    for (int x = 100; x < 111; ++x) plotPixel(float(x), 50, 0x0F);
    std::vector<std::uint8_t> before(pc->display().graphics, pc->display().graphics + 320 * 200);
    drawSprite(100, 45, sprite);
    EXPECT_EQ(pc->display().graphics[55 * 320 + 110], 99);
    // 15 ^ 25 is 22, whereas the corner above fell on colour 0 and so kept its own 99.
    EXPECT_EQ(pc->display().graphics[50 * 320 + 105], 0x0F ^ 25);  // sprite (5, 5)
    drawSprite(100, 45, sprite);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pc->display().graphics));
}

TEST_F(Screen, SpritesMustLieWhollyOnTheScreen) {
    setGraphicsMode();
    plotPixel(0, 0, 1);
    Sprite sprite;
    captureSprite(0, 0, 10, 10, sprite);
    // The last place that fits: 309 + 11 is 320 and 189 + 11 is 200. The second draw takes the
    // first away again, leaving just the pixel at (0,0) to be counted.
    EXPECT_NO_THROW(drawSprite(309, 189, sprite));
    drawSprite(309, 189, sprite);
    const int before = nonZero(*pc);
    for (auto [x, y] : {std::pair{310, 0}, {0, 190}, {-1, 0}, {0, -1}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        try {
            drawSprite(float(x), float(y), sprite);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_STREQ(e.what(), "Illegal function call");
        }
        // The position has to be refused before any pixel is changed, not part of the way through.
        EXPECT_EQ(nonZero(*pc), before);  // nothing drawn
    }
    // Corners are inclusive, so 320 is already one column too far, as 200 is one row too far
    // below.
    EXPECT_THROW(captureSprite(0, 0, 320, 10, sprite), RuntimeError);
    EXPECT_THROW(captureSprite(-1, 0, 10, 10, sprite), RuntimeError);
    EXPECT_THROW(captureSprite(0, 0, 10, 200, sprite), RuntimeError);
}

TEST_F(Screen, TextScreenRendersWithThe8x16FontAt640x400) {
    setTextMode();
    // Row 2, column 3 starts at pixel (16,16): two cells of 8 across and one of 16 down.
    moveCursor(2, 3);
    setTextColour(12);
    printText("A", NoLineEnd);
    Picture p = pc->picture(host.time);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 400);
    int set = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t want = (font8x16['A' * 16 + y] & (0x80 >> x)) ? 12 : 0;
            EXPECT_EQ(p.at(16 + x, 16 + y), want);
            set += want != 0;
        }
    // Counting over the whole picture shows that colour 12 appears nowhere outside the letter's
    // cell.
    EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), 12), set);
    setGraphicsMode();
    p = pc->picture(host.time);
    EXPECT_EQ(p.width * p.height, 320 * 200);
}

}  // namespace
}  // namespace vt3::test
