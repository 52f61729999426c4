// Level codes: one level (its cells, its theme, a title) or a pack of up to
// 22 levels as a short line of URL-safe text that a link can carry after its
// '#'. docs/level-code.md describes the format.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vt3::port {

// One level as a code carries it.
struct CodedLevel {
    static constexpr int columns = 30;
    static constexpr int rows = 19;
    static constexpr int cellKinds = 13;  // the cell codes 0 to 12
    static constexpr std::size_t maxTitle = 40;

    std::array<std::uint8_t, columns * rows> cells{};  // row by row, each 0 to 12
    int theme = 1;                                     // the tile set, 1 to 11
    std::string title;  // at most 40 printable ASCII characters, perhaps none

    std::uint8_t& at(int column, int row) { return cells[std::size_t(row * columns + column)]; }
    std::uint8_t at(int column, int row) const {
        return cells[std::size_t(row * columns + column)];
    }
    friend bool operator==(const CodedLevel&, const CodedLevel&) = default;
};

// What a code holds: one level, or a pack whose levels take the themes the
// game gives their numbers (their `theme` is left at 1).
struct LevelCode {
    bool pack = false;
    std::vector<CodedLevel> levels;  // one for a level; 1 to 22 for a pack
    std::string title;               // the pack's title (a level's is in the level)
    friend bool operator==(const LevelCode&, const LevelCode&) = default;
};

constexpr std::size_t maxPackLevels = 22;
// No code longer than this is read: the longest a pack of 22 levels with
// titles can be is well under it.
constexpr std::size_t maxCodeLength = 16384;

// A code that cannot be read, with a sentence a player understands.
struct LevelCodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why a level cannot go into a code ("" when it can): a cell code outside
// 0 to 12, a theme outside 1 to 11, a title too long or with a character
// that is not printable ASCII.
std::string codeProblem(const CodedLevel& level);

std::string encodeLevel(const CodedLevel& level);
// `levels`: 1 to 22; their themes are not carried.
std::string encodePack(const std::vector<CodedLevel>& levels, const std::string& title = {});

// Reads a code (a link's whole text after '#' is accepted too, and the '#'
// itself). Throws LevelCodeError for anything but a code this program wrote:
// a mistyped or cut code, one from a newer format, a title or cell out of
// range. A code that reads is exactly the one encode gives for its level.
LevelCode decodeCode(std::string_view code);
// The same, without an exception: nullopt with `why` set.
std::optional<LevelCode> readCode(std::string_view code, std::string& why);

// The level file the game reads: 19 rows of 30 cell characters (0 to 9,
// a, b, c), each ending in CR LF.
std::string levelFileText(const CodedLevel& level);
// The cells of a level file as the game reads a well-formed one; the level
// tool reads any other file through the game's own loader instead.
// Throws LevelCodeError when the text is not 19 such rows.
CodedLevel levelFromFileText(std::string_view text);

// CRC-32C (Castagnoli), as the code's check uses it.
std::uint32_t crc32c(std::string_view bytes);

}  // namespace vt3::port
