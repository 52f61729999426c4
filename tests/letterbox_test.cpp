// The picture in a window: the centred 4:3 rectangle for windows of every
// shape, and the whole-number upscale before the smooth stretch.
#include "host/letterbox.h"

#include <gtest/gtest.h>

namespace vt3 {
namespace {

TEST(Letterbox, TheLargestCentred4To3RectangleOfTheWindow) {
    struct Case {
        int w, h;
        Rect picture;
    };
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},        // exactly 4:3
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {1366, 768, {171, 0, 1024, 768}},    // an odd bar width: the extra pixel on the right
        {800, 800, {0, 100, 800, 600}},      // tall: bars above and below
        {320, 241, {0, 0, 320, 240}},
        {321, 240, {0, 0, 320, 240}},
        {1, 1, {0, 0, 1, 0}},  // too small to show anything
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect r = letterbox(c.w, c.h);
        EXPECT_EQ(r, c.picture) << c.w << "x" << c.h << ": " << r.x << "," << r.y << " " << r.w
                                << "x" << r.h;
        EXPECT_LE(r.x + r.w, c.w);
        EXPECT_LE(r.y + r.h, c.h);
    }
}

TEST(Letterbox, TheSharpUpscaleIsTheSmallestWholeFactorReachingTheTarget) {
    EXPECT_EQ(wholeScale(320, 1440), 5);  // 1600 pixels, stretched down to 1440
    EXPECT_EQ(wholeScale(200, 1080), 6);
    EXPECT_EQ(wholeScale(320, 960), 3);  // exactly: no stretch at all
    EXPECT_EQ(wholeScale(640, 960), 2);
    EXPECT_EQ(wholeScale(320, 100), 1);  // never below 1
    EXPECT_EQ(wholeScale(320, 0), 1);
}

}  // namespace
}  // namespace vt3
