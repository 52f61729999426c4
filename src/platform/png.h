// Screenshots: a picture of colour indices written as a true-colour PNG.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vt3 {

// Writes w x h indices, row by row, through the VGA default palette.
// Throws std::runtime_error when the file cannot be written.
void writePng(const std::filesystem::path& path, const std::uint8_t* indices, int w, int h);

}  // namespace vt3
