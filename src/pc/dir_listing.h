// The "dir" command of drive C:, the one command line the PC runs: parsed
// here, and its listing of C:\VT3 (or the root) in the MS-DOS layout.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos_name.h"
#include "pc/drive_layers.h"

namespace vt3 {

// "dir PATTERN > FILE".
struct DirCommand {
    std::string pattern;
    std::string target;
};

// Blanks around the parts are free; nullopt for any other command line.
std::optional<DirCommand> parseDirCommand(const std::string& commandLine);

// A line of the listing.
struct DirEntry {
    DosName name;
    bool directory = false;
    std::uintmax_t size = 0;
    std::time_t modified = 0;
};

// What "dir PATTERN" prints: the files of the layers, with the files held
// in memory (`inMemory`) over them.
std::string dirListing(const std::string& pattern, const Layers& layers,
                       const std::vector<DirEntry>& inMemory);

}  // namespace vt3
