// The level passwords: every level from 2 to 22 has one.
#pragma once

namespace vt3 {

void fillPasswordTable();

}  // namespace vt3
