// The levels a player has reached (been shown the password of, or typed
// it), kept for practice's level select in reached.dat in the user's
// directory: the line "vt3 reached levels", then one level number a line.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vt3 {

// A reached.dat that is not one; what() says where.
struct ReachedLevelsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* reachedLevelsFile = "reached.dat";

// Level 1 is always reached and never stored.
std::set<int> parseReachedLevels(std::string_view text);
std::string reachedLevelsText(const std::set<int>& levels);

// On the PC's drive, so that a replay holds what was read and the page keeps
// what was written. A missing file reads as level 1 alone; so does a damaged
// one, with what is wrong with it in `problem`.
std::set<int> loadReachedLevels(std::string* problem);
void saveReachedLevels(const std::set<int>& levels);

}  // namespace vt3
