// The start-up loader: gives GameState its first values.
#pragma once

namespace vt3 {

void runStartupLoader();

}  // namespace vt3
