// Fitting the PC's picture into a window as a monitor showed it: the
// largest 4:3 rectangle, centred, with bars around it, reached by a sharp
// whole-number upscale followed by a smooth stretch.
#pragma once

namespace vt3 {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where the picture goes in a window of this size.
Rect letterbox(int windowWidth, int windowHeight);

// The smallest whole factor by which `size` pixels reach `target` (at
// least 1): the sharp upscale that the smooth stretch then brings down.
int wholeScale(int size, int target);

}  // namespace vt3
