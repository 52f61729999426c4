// Screenshots: a picture of colour indices written as a true-colour PNG.
#pragma once

#include <filesystem>

#include "platform/picture.h"

namespace vt3 {

// Writes the picture through the VGA default palette. Throws
// std::runtime_error when the file cannot be written.
void writePng(const std::filesystem::path& path, const Picture& picture);

}  // namespace vt3
