// Reading and writing reached.dat.
#include "port/reached.h"

#include <charconv>

#include "assets/game_state.h"
#include "pc/catches.h"
#include "pc/drive.h"
#include "pc/error.h"

namespace vt3 {

namespace {

// Turns the set of reached levels into text and back, and moves that text through the PC's drive.
// Loading gathers the file's lines into one string and hands it to the strict parser, whose
// exceptions become a message and the fallback set {1}. Saving formats the set so that the parser
// accepts it again. Both work through the game's shared file state, so each closes all files
// before opening its own.
const std::string_view header = "vt3 reached levels";

}  // namespace

std::set<int> parseReachedLevels(std::string_view text) {
    // Seeded with level 1, which the text never holds; a line "1" is refused by the range check
    // below.
    std::set<int> levels{1};
    int number = 0;
    std::size_t pos = 0;
    bool sawHeader = false;
    while (pos < text.size()) {
        std::size_t stop = text.find('\n', pos);
        if (stop == std::string_view::npos) stop = text.size();
        std::string_view line = text.substr(pos, stop - pos);
        // Steps past the newline, so a final newline adds no empty last line, while a blank line
        // further up is refused as no number.
        pos = stop + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (number == 1) {
            if (line != header)
                throw ReachedLevelsError(where +
                                         "not a file of reached levels (it should start \"" +
                                         std::string(header) + "\")");
            sawHeader = true;
            continue;
        }
        int level = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), level);
        // The number must fill the whole line: "12x" parses as 12 but stops before the x, so it is
        // refused.
        if (line.empty() || error != std::errc() || end != line.data() + line.size())
            throw ReachedLevelsError(where + "\"" + std::string(line) + "\" is not a level number");
        if (level < 2 || level > lastLevel)
            throw ReachedLevelsError(where + "there is no level " + std::to_string(level) +
                                     " with a password");
        if (!levels.insert(level).second)
            throw ReachedLevelsError(where + "level " + std::to_string(level) + " a second time");
    }
    // Only empty text gets here, since any first line has either matched the header or thrown.
    if (!sawHeader) throw ReachedLevelsError("line 1: the file is empty");
    return levels;
}

std::string reachedLevelsText(const std::set<int>& levels) {
    std::string text = std::string(header) + "\r\n";
    for (const int level : levels)
        if (level >= 2 && level <= lastLevel) text += std::to_string(level) + "\r\n";
    return text;
}

VT3_CATCHES std::set<int> loadReachedLevels(std::string* problem) {
    const std::string path = game.basePath + reachedLevelsFile;
    std::string text;
    // In play the level's file is still open, read to its end; the game
    // closes it before it opens another, so closing it here changes nothing.
    closeAllFiles();
    try {
        openForReading(path);
    } catch (const RuntimeError& e) {
        // A missing file is the normal first run, so `problem` stays untouched.
        if (std::string(e.what()) == "File not found") return {1};  // none reached yet
        if (problem) *problem = std::string(reachedLevelsFile) + ": " + e.what();
        return {1};
    }
    try {
        while (!atEndOfFile()) text += readLine() + "\n";
        closeAllFiles();
    } catch (const RuntimeError& e) {
        closeAllFiles();
        if (problem) *problem = std::string(reachedLevelsFile) + ": " + e.what();
        return {1};
    }
    try {
        return parseReachedLevels(text);
    } catch (const ReachedLevelsError& e) {
        if (problem) *problem = std::string(reachedLevelsFile) + ", " + e.what();
        return {1};
    }
}

void saveReachedLevels(const std::set<int>& levels) {
    closeAllFiles();
    openForWriting(game.basePath + reachedLevelsFile);
    Pc::current().drive().write(reachedLevelsText(levels));
    closeAllFiles();
}

}  // namespace vt3
