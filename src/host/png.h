// Screenshots: a picture of colour indices written as a true-colour PNG.
#pragma once

#include <filesystem>

#include "host/picture.h"

namespace vt3 {

// Writes the picture through the VGA default palette. Throws
// std::runtime_error, whose what() is the reason alone (the caller names the
// file), when the file cannot be written.
void writePng(const std::filesystem::path& path, const Picture& picture);
// The same into a file made for it: false when the name exists already (a
// file, a directory or a link, even one that leads nowhere).
bool writeNewPng(const std::filesystem::path& path, const Picture& picture);

}  // namespace vt3
