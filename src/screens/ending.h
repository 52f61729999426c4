// The reward for the last level: scrolling credits and a tune.
#pragma once

#include <string>

namespace vt3 {

void showEnding();
void printCreditLine(const std::string& text);

}  // namespace vt3
