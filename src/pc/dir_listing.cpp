// The "dir" command of drive C:: its command line, and the listing it
// prints in the MS-DOS layout.
#include "pc/dir_listing.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "pc/ascii.h"
#include "pc/catches.h"
#include "pc/error.h"
#include "pc/host_dir.h"

namespace vt3 {

namespace fs = std::filesystem;

std::optional<DirCommand> parseDirCommand(const std::string& s) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    // The next word, up to a blank or one of `stops`.
    auto word = [&](const char* stops) {
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' &&
               std::string_view(stops).find(s[i]) == std::string_view::npos)
            ++i;
        return s.substr(start, i - start);
    };
    skipBlanks();
    if (s.size() < i + 3 || lowerAscii(s.substr(i, 3)) != "dir") return std::nullopt;
    i += 3;
    if (i >= s.size() || (s[i] != ' ' && s[i] != '\t')) return std::nullopt;
    skipBlanks();
    DirCommand command;
    command.pattern = word(">");
    if (command.pattern.empty() || command.pattern[0] == '/') return std::nullopt;
    skipBlanks();
    if (i >= s.size() || s[i] != '>') return std::nullopt;
    ++i;
    if (i < s.size() && s[i] == '>') return std::nullopt;
    skipBlanks();
    command.target = word("");
    skipBlanks();
    if (command.target.empty() || i != s.size()) return std::nullopt;
    return command;
}

namespace {

// When the host file or folder was last changed; 0 when the host cannot say.
std::time_t modifiedTime(const fs::path& p) {
    const std::optional<HostFileInfo> info = hostFileInfo(p);
    return info ? info->modified : 0;
}

// The merged C:\VT3: each layer's files shadow those of the layers below.
std::map<std::string, DirEntry> mergedFiles(const Layers& layers) {
    std::map<std::string, DirEntry> files;
    for (const auto& [dir, which] : layers.dirs()) {
        std::map<std::string, fs::path> layer;  // first host name per DOS name
        forEachDosFile(dir, [&, which = which](const fs::path& host, const DosName& folded) {
            if (!layers.shows(which, folded)) return;
            auto [pos, added] = layer.emplace(folded.padded(), host);
            if (!added && host.filename() < pos->second.filename()) pos->second = host;
            DirEntry e;
            e.name = folded;
            // A file that is gone, or no longer a file, by now: a size of all
            // ones, what std::filesystem::file_size gives when it fails.
            const std::optional<HostFileInfo> info = hostFileInfo(pos->second);
            e.size = info && info->regular ? info->size : static_cast<std::uintmax_t>(-1);
            e.modified = info ? info->modified : 0;
            files[folded.padded()] = e;
        });
    }
    return files;
}

// The 11-character template of a "dir" pattern: "*" fills its part with "?",
// and a pattern without an extension matches any (dir adds ".*").
std::optional<std::string> patternTemplate(const std::string& pattern) {
    const std::size_t dot = pattern.find('.');
    const std::string name = pattern.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "*" : pattern.substr(dot + 1);
    if (ext.find('.') != std::string::npos) return std::nullopt;
    for (unsigned char c : pattern) {
        if (c != '.' && refusedInName(c, true)) return std::nullopt;
    }
    auto fill = [](const std::string& part, std::size_t width) {
        std::string out;
        for (char c : part) {
            if (out.size() == width) break;
            if (c == '*') {
                out.resize(width, '?');
                break;
            }
            out += upperAscii(c);
        }
        out.resize(width, ' ');
        return out;
    };
    return fill(name, 8) + fill(ext, 3);
}

bool matches(const std::string& templ, const std::string& padded) {
    for (std::size_t i = 0; i < 11; ++i) {
        if (templ[i] != '?' && templ[i] != padded[i]) return false;
    }
    return true;
}

std::string entryLine(const DirEntry& e) {
    std::tm tm{};
    localtime_r(&e.modified, &tm);
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char line[80];
    const std::string padded = e.name.padded();
    if (e.directory) {
        std::snprintf(line, sizeof line, "%s %-3s <DIR>    ", padded.substr(0, 8).c_str(),
                      padded.substr(8).c_str());
    } else {
        std::snprintf(line, sizeof line, "%s %s%10llu", padded.substr(0, 8).c_str(),
                      padded.substr(8).c_str(), static_cast<unsigned long long>(e.size));
    }
    char when[40];
    std::snprintf(when, sizeof when, " %02d-%02d-%02d  %2d:%02d%c", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year % 100, hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
    return std::string(line) + when + "\r\n";
}

// A fixed amount, so that a listing reads the same on every machine.
constexpr unsigned long long bytesFree = 524288000;

}  // namespace

VT3_CATCHES std::string dirListing(const std::string& pattern, const Layers& layers,
                                   const std::vector<DirEntry>& inMemory) {
    std::string out =
        "\r\n Volume in drive C has no label\r\n Volume Serial Number is 1994-0322\r\n";
    std::optional<DosPath> dir;
    try {
        dir = resolvePath(pattern);
    } catch (const RuntimeError&) {
    }
    std::optional<std::string> templ;
    if (dir) {
        std::string leaf = dir->leaf;
        // "dir C:\VT3" lists the directory, as "dir C:\VT3\*.*" does.
        if (dir->where == DosDir::Root) {
            const auto name = foldName(leaf, true);
            if (name && name->full() == "VT3") {
                dir->where = DosDir::Vt3;
                leaf.clear();
            }
        }
        templ = patternTemplate(leaf.empty() ? "*.*" : leaf);
    }
    if (!dir || !templ) return out + "\r\nFile not found\r\n";
    out +=
        dir->where == DosDir::Root ? " Directory of C:\\\r\n\r\n" : " Directory of C:\\VT3\r\n\r\n";

    const std::time_t dirTime = modifiedTime(layers.game);
    std::vector<DirEntry> entries;
    auto directory = [&](const std::string& name) {
        DirEntry e;
        e.name.name = name;
        e.directory = true;
        e.modified = dirTime;
        return e;
    };
    if (dir->where == DosDir::Root) {
        entries.push_back(directory("VT3"));
    } else {
        entries.push_back(directory("."));
        entries.push_back(directory(".."));
        std::map<std::string, DirEntry> files = mergedFiles(layers);
        for (const DirEntry& memory : inMemory) files[memory.name.padded()] = memory;
        for (auto& [padded, e] : files) entries.push_back(e);
    }
    std::string lines;
    int count = 0;
    unsigned long long bytes = 0;
    for (const DirEntry& e : entries) {
        if (!matches(*templ, e.name.padded())) continue;
        lines += entryLine(e);
        ++count;
        bytes += e.size;
    }
    if (count == 0) return out + "File not found\r\n";
    char totals[120];
    std::snprintf(totals, sizeof totals, "%9d file(s) %10llu bytes\r\n%28llu bytes free\r\n\r\n",
                  count, bytes, bytesFree);
    return out + lines + totals;
}

}  // namespace vt3
