// Finding a DOS name in the layers of C:\VT3.
#include "pc/drive_layers.h"

namespace vt3 {

namespace fs = std::filesystem;

// Finds the host file behind an 8.3 name, in one directory or across the layers. Layers::find
// walks dirs() backwards, from the user directory down, skips a layer whose shows() refuses the
// name, and returns the first match of findIn. packFileOf decides which names a pack may supply.
std::optional<fs::path> findIn(const fs::path& dir, const DosName& name) {
    std::optional<fs::path> best;
    forEachDosFile(dir, [&](const fs::path& host, const DosName& folded) {
        if (folded.full() != name.full()) return;
        if (!best || host.filename() < best->filename()) best = host;
    });
    return best;
}

PackFile packFileOf(const DosName& n) {
    const std::string& digits = n.name;
    // At most two digits get through, so stoi cannot throw; "0" and "01" are refused.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return PackFile::None;
    }
    const int number = std::stoi(digits);
    if (n.ext == "LEV" && number <= 22) return PackFile::Level;
    if (n.ext == "GFX" && number <= 11) return PackFile::Tile;
    return PackFile::None;
}

bool Layers::shows(Layer layer, const DosName& name) const {
    switch (layer) {
        // With a pack set, 5.LEV of the game directory is hidden even if the pack lacks it, while
        // 5.GFX still falls through.
        case Layer::Game: return !pack || packFileOf(name) != PackFile::Level;
        case Layer::Pack: return pack && packFileOf(name) != PackFile::None;
        case Layer::User: return true;
    }
    return false;
}

std::vector<std::pair<fs::path, Layer>> Layers::dirs() const {
    std::vector<std::pair<fs::path, Layer>> all = {{game, Layer::Game}};
    if (pack) all.emplace_back(*pack, Layer::Pack);
    all.emplace_back(user, Layer::User);
    return all;
}

std::optional<fs::path> Layers::find(const DosName& name) const {
    const auto all = dirs();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!shows(it->second, name)) continue;
        if (auto p = findIn(it->first, name)) return p;
    }
    return std::nullopt;
}

fs::path Layers::missing(const DosName& name) const {
    // shows() refuses the game layer only when a pack is set, so *pack holds a value here.
    const fs::path& dir = shows(Layer::Game, name) ? game : *pack;
    return dir / hostName(name);
}

}  // namespace vt3
