// The 4:3 rectangle in a window and the sharp upscale before the stretch.
#include "host/letterbox.h"

#include <algorithm>

namespace vt3 {

Rect letterbox(int windowWidth, int windowHeight) {
    Rect r{0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    if (r.w * 3 > r.h * 4)
        r.w = r.h * 4 / 3;
    else
        r.h = r.w * 3 / 4;
    r.x = (std::max(windowWidth, 0) - r.w) / 2;
    r.y = (std::max(windowHeight, 0) - r.h) / 2;
    return r;
}

int wholeScale(int size, int target) {
    if (size <= 0) return 1;
    return std::max(1, (target + size - 1) / size);
}

}  // namespace vt3
