// Sprite files: ten lines of ten three-character colour fields, plotted in
// the screen's top-left corner and captured from there.
#pragma once

#include <string>

#include "pc/pc.h"

namespace vt3 {

void loadSprite(const std::string& fileName, Sprite& target);

}  // namespace vt3
