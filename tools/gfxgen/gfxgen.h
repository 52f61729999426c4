// The sprite and title-map generator: reads pictures drawn as ASCII art with a
// colour key and writes the game's .gfx files byte for byte.
//
// An art file (tools/art/*.txt) looks like this:
//
//     # comment lines start with '#'
//     sprite ball.gfx          (or: titlemap screen.gfx)
//     key . 0                  one character and the number it stands for
//     key o 40
//     grid
//     ..........               10 lines of 10 characters for a sprite,
//     ...                      12 lines of 31 for the title map
//
// A sprite becomes 10 lines of ten 3-digit colour fields; the title map
// becomes 12 lines of 31 digits. Every line ends with CR LF.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt3::gfxgen {

enum class ArtKind { Sprite, TitleMap };

struct Art {
    ArtKind kind = ArtKind::Sprite;
    std::string outputName;         // e.g. "ball.gfx"
    std::map<char, int> key;        // picture character -> colour index or map code
    std::vector<std::string> rows;  // the picture, top row first
};

inline constexpr int spriteSize = 10;
inline constexpr int titleMapColumns = 31;
inline constexpr int titleMapRows = 12;

inline int artWidth(ArtKind kind) { return kind == ArtKind::Sprite ? spriteSize : titleMapColumns; }
inline int artHeight(ArtKind kind) { return kind == ArtKind::Sprite ? spriteSize : titleMapRows; }
inline int artMaxValue(ArtKind kind) { return kind == ArtKind::Sprite ? 255 : 9; }

inline std::string stripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// Parses one art file's text; `source` names it in error messages.
inline Art parseArt(const std::string& text, const std::string& source) {
    Art art;
    bool haveKind = false;
    bool inGrid = false;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(source + ":" + std::to_string(lineNumber) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        line = stripLineEnd(line);
        if (inGrid) {
            if (static_cast<int>(art.rows.size()) == artHeight(art.kind)) {
                // Only blank lines and comments may follow the picture.
                if (!line.empty() && line[0] != '#') fail("text after the last picture row");
                continue;
            }
            if (static_cast<int>(line.size()) != artWidth(art.kind))
                fail("picture row is " + std::to_string(line.size()) + " characters, not " +
                     std::to_string(artWidth(art.kind)));
            for (char c : line)
                if (!art.key.count(c)) fail(std::string("character '") + c + "' has no key");
            art.rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "sprite" || word == "titlemap") {
            if (haveKind) fail("a second sprite/titlemap line");
            art.kind = word == "sprite" ? ArtKind::Sprite : ArtKind::TitleMap;
            if (!(words >> art.outputName)) fail("no output file name");
            haveKind = true;
        } else if (word == "key") {
            // The key character is the first non-blank after "key"; the
            // number follows it.
            std::size_t at = line.find_first_not_of(" \t", 3);
            if (at == std::string::npos || at == 3) fail("key needs a character and a number");
            char c = line[at];
            std::istringstream rest(line.substr(at + 1));
            int value = 0;
            std::string tail;
            if (!(rest >> value) || (rest >> tail)) fail("key needs a character and a number");
            if (!haveKind) fail("key before the sprite/titlemap line");
            if (value < 0 || value > artMaxValue(art.kind)) fail("key value out of range");
            if (art.key.count(c)) fail(std::string("character '") + c + "' keyed twice");
            art.key[c] = value;
        } else if (word == "grid") {
            if (!haveKind) fail("grid before the sprite/titlemap line");
            inGrid = true;
        } else {
            fail("unknown line '" + line + "'");
        }
    }
    if (!inGrid || static_cast<int>(art.rows.size()) != artHeight(art.kind))
        fail("picture has " + std::to_string(art.rows.size()) + " rows, not " +
             std::to_string(artHeight(art.kind)));
    return art;
}

// The bytes of the file the game reads for this picture.
inline std::string renderArt(const Art& art) {
    std::string out;
    for (const std::string& row : art.rows) {
        for (char c : row) {
            int value = art.key.at(c);
            if (art.kind == ArtKind::Sprite) {
                char field[4];
                field[0] = static_cast<char>('0' + value / 100);
                field[1] = static_cast<char>('0' + value / 10 % 10);
                field[2] = static_cast<char>('0' + value % 10);
                field[3] = '\0';
                out += field;
            } else {
                out += static_cast<char>('0' + value);
            }
        }
        out += "\r\n";
    }
    return out;
}

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every art file of the folder, in name order, parsed.
inline std::vector<Art> loadArtFolder(const std::filesystem::path& artDir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(artDir))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Art> arts;
    std::map<std::string, std::string> seen;
    for (const auto& file : files) {
        Art art = parseArt(readWholeFile(file), file.string());
        if (seen.count(art.outputName))
            throw std::runtime_error(file.string() + ": " + art.outputName + " is also made by " +
                                     seen[art.outputName]);
        seen[art.outputName] = file.string();
        arts.push_back(std::move(art));
    }
    return arts;
}

// Writes every picture of artDir into outDir; returns the names written.
inline std::vector<std::string> generateAll(const std::filesystem::path& artDir,
                                            const std::filesystem::path& outDir) {
    std::vector<std::string> written;
    for (const Art& art : loadArtFolder(artDir)) {
        std::ofstream out(outDir / art.outputName, std::ios::binary | std::ios::trunc);
        std::string bytes = renderArt(art);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + (outDir / art.outputName).string());
        written.push_back(art.outputName);
    }
    return written;
}

}  // namespace vt3::gfxgen
