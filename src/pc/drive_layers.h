// The layers of C:\VT3, read from the top: the user directory, a level
// pack's level files and tiles, and the game directory, whose level files a
// pack hides. A host file is seen on drive C: only when it is a regular file
// whose name is a DOS name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos_name.h"
#include "pc/host_dir.h"

namespace vt3 {

// Calls visit(host path, DOS name) for every regular file of `dir` (links
// followed) whose host name is a DOS name; other files are invisible on
// drive C:.
template <class Visit>
void forEachDosFile(const std::filesystem::path& dir, Visit visit) {
    for (const std::filesystem::path& host : regularFilesIn(dir)) {
        const auto cp = hostNameToCp437(host.filename().string());
        if (!cp) continue;
        if (const auto folded = foldName(*cp, false)) visit(host, *folded);
    }
}

// The host file of `dir` whose name folds to `name`; the first in host order
// when several do (speed.dat beside SPEED.DAT).
std::optional<std::filesystem::path> findIn(const std::filesystem::path& dir, const DosName& name);

// What a level pack may hold: the level files 1.LEV to 22.LEV and the tiles
// 1.GFX to 11.GFX, named as the game names them (no leading zero).
enum class PackFile { None, Level, Tile };
PackFile packFileOf(const DosName& name);

enum class Layer { Game, Pack, User };

struct Layers {
    const std::filesystem::path& game;
    const std::optional<std::filesystem::path>& pack;
    const std::filesystem::path& user;

    // Whether a file of this name in that layer is seen on drive C:.
    bool shows(Layer layer, const DosName& name) const;
    // From the bottom up.
    std::vector<std::pair<std::filesystem::path, Layer>> dirs() const;
    // The host file the name reads, from the top layer that shows it.
    std::optional<std::filesystem::path> find(const DosName& name) const;
    // Where a missing file would have been, for the error report.
    std::filesystem::path missing(const DosName& name) const;
};

}  // namespace vt3
