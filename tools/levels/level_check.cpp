// Checking level files: the text, the game's own reading of it, and the
// solver's search on the board the game sees.
#include "level_check.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "assets/game_state.h"
#include "assets/level.h"
#include "assets/loader.h"
#include "host/null_host.h"
#include "pc/drive.h"
#include "pc/error.h"
#include "pc/host_file.h"
#include "pc/pc.h"
#include "run/temporary_dir.h"

namespace fs = std::filesystem;

namespace vt3::levels {

namespace {

// Judges level files by three readings: the raw text row by row, the board the game's own loader
// makes of it, and a search on that board. checkLevel runs them in that order and returns early
// when the file is missing, unreadable or does not load, leaving the later fields of the report at
// their defaults. It needs a GamePc, whose constructor runs the start-up loader once; each load
// then puts one file in as level 1. Loading goes through the current Pc and the game state, so a
// load replaces the board of the one before. printReports prints the collected reports as a table,
// with details below.
bool isCellCode(char c) { return (c >= '0' && c <= '9') || c == 'a' || c == 'b' || c == 'c'; }

std::string shown(char c) {
    if (c == ' ') return "blank";
    if (c == '\t') return "tab";
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127) {
        char text[8];
        std::snprintf(text, sizeof text, "\\x%02x", byte);
        return text;
    }
    return std::string("'") + c + "'";
}

// The file's lines as the PC's drive splits them: CR LF, a lone LF or a
// lone CR ends a line, and Ctrl-Z ends the data.
std::vector<std::string> splitLines(std::string bytes) {
    const std::size_t eof = bytes.find('\x1a');
    if (eof != std::string::npos) bytes.resize(eof);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // Empty lines are kept, so later rows keep their numbers, but an unfinished last line
            // counts only if it has text. The bytes 0, CR LF, CR LF, 1 give three lines, the
            // middle one empty.
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// Looks at the text alone, without loading it, and returns an empty list when it finds nothing to
// report. Lines and columns in the messages count from 1, and lines after the 19th are not
// examined.
std::vector<std::string> formatProblems(const std::string& fileBytes) {
    std::vector<std::string> problems;
    const std::vector<std::string> lines = splitLines(fileBytes);
    const std::size_t rows = static_cast<std::size_t>(Board::rows);
    if (lines.size() < rows) {
        problems.push_back("the file has " + std::to_string(lines.size()) +
                           " lines; the game reads 19 rows");
    }
    for (std::size_t i = 0; i < lines.size() && i < rows; ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        std::size_t lead = 0;
        while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
        if (lead > 0) {
            problems.push_back(where + "starts with " + std::to_string(lead) +
                               " blank(s) or tab(s), which the game drops: the row's cells move " +
                               std::to_string(lead) + " column(s) left");
        }
        if (lead < line.size() && line[lead] == '"') {
            problems.push_back(where +
                               "starts with a double quote: the game reads the row as quoted text");
        }
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos) {
            problems.push_back(where + "comma at column " + std::to_string(comma + 1) +
                               ": the game reads the text after it as the next row, and every "
                               "later row moves down");
        }
        if (line.size() < static_cast<std::size_t>(Board::columns)) {
            problems.push_back(where + "only " + std::to_string(line.size()) +
                               " characters: columns " + std::to_string(line.size() + 1) +
                               " to 30 read as Empty");
        }
        // Characters that are no cell code read as Empty; name each kind once.
        std::string seen;
        const std::size_t end = std::min(line.size(), static_cast<std::size_t>(Board::columns));
        for (std::size_t x = lead; x < end; ++x) {
            const char c = line[x];
            // A comma and a leading quote have messages of their own above, so they are passed
            // over here. seen starts afresh on each row: three x characters in one row give one
            // message, with the first one's column.
            if (isCellCode(c) || c == ',' || (x == lead && c == '"') ||
                seen.find(c) != std::string::npos)
                continue;
            seen += c;
            std::string what = where + shown(c) + " at column " + std::to_string(x + 1);
            if (c == 'A' || c == 'B' || c == 'C') {
                what += " is upper case: read as Empty (funnels are lower-case a, b, c)";
            } else {
                what += " is no cell code: read as Empty";
            }
            problems.push_back(what);
        }
    }
    return problems;
}

// Members are built in this order, and pc's constructor takes host and the directory's path, so
// both must stand before it. Destruction runs backwards: pc goes while the two still exist.
struct GamePc::Parts {
    TemporaryDir userDir{"vt3-levels"};
    NullHost host;  // loading never waits for a key
    Pc pc;
    explicit Parts(const fs::path& spriteDir) : pc(host, spriteDir, userDir.path) {}
};

GamePc::GamePc(const fs::path& spriteDir, const std::optional<fs::path>& levelPack)
    : parts_(std::make_unique<Parts>(spriteDir)) {
    if (levelPack) parts_->pc.drive().setLevelPack(*levelPack);
    // runStartupLoader takes no arguments, so the current Pc and a fresh game state must be in
    // place before it runs. The two failures caught below both leave as std::runtime_error.
    Pc::setCurrent(&parts_->pc);
    game = GameState{};
    try {
        runStartupLoader();
        closeAllFiles();
    } catch (const RuntimeError& e) {
        std::string why =
            std::string("the start-up loader failed in ") + spriteDir.string() + ": " + e.what();
        why += hostDetail(e);
        throw std::runtime_error(why);
    } catch (const ProgramExit&) {
        throw std::runtime_error("the start-up loader waited for input");
    }
}

// Defined here, where Parts is complete, since std::unique_ptr needs the whole type to delete it.
GamePc::~GamePc() = default;

GamePc::Loaded GamePc::load(const fs::path& levelFile, float theme) {
    // Set again on each load, because another GamePc made in the meantime has become the current
    // one.
    Pc::setCurrent(&parts_->pc);
    Loaded loaded;
    // The level goes in as level 1 of the user directory, which the drive
    // reads before the game directory.
    // Within the bound of what the game reads of any file, as the game
    // itself reads it.
    try {
        // The given file may have any name: its bytes replace 1.lev, which goes with game.level =
        // 1 below. The theme does not follow from that number; the caller passes it.
        replaceHostFile(parts_->userDir.path / "1.lev",
                        readHostFile(levelFile, Drive::maxFileBytes));
    } catch (const HostFileError& e) {
        loaded.error = "cannot read " + levelFile.string() + ": " + e.what();
        return loaded;
    }
    game.level = 1;
    game.theme = theme;
    // Cleared so that a load failing part way does not show cells of the previous level: the board
    // is copied out below on failure too.
    game.board = Board{};
    try {
        loadLevel();
        closeAllFiles();
        loaded.ok = true;
    } catch (const RuntimeError& e) {
        loaded.error = e.what();
        closeAllFiles();
    } catch (const ProgramExit&) {
        loaded.error = "the level load waited for input";
    }
    loaded.board = game.board;
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column) {
            if (loaded.board.at(column, row) == BallStart)
                loaded.ballStarts.push_back({column, row});
        }
    }
    // Without a ball-start cell, start keeps its default and the game's coordinates are not
    // consulted. Otherwise they are rounded, not cut off, so 6.9999 would give 7.
    if (!loaded.ballStarts.empty()) {
        loaded.start = {static_cast<int>(std::lround(game.startColumn)),
                        static_cast<int>(std::lround(game.startRow))};
    }
    return loaded;
}

Picture GamePc::screen() const { return parts_->pc.picture(parts_->host.now()); }

float themeOfFile(const fs::path& levelFile) {
    const std::string stem = levelFile.stem().string();
    // Two digits at most, and nothing else, keep std::stoi from failing. 7.lev gets the theme of
    // level 7, while 007.lev, 0.lev and 7.LEV all get theme 1.
    if (levelFile.extension() != ".lev" || stem.empty() || stem.size() > 2 ||
        stem.find_first_not_of("0123456789") != std::string::npos) {
        return 1;
    }
    const int level = std::stoi(stem);
    return level >= 1 && level <= lastLevel ? themeOfLevel(static_cast<float>(level)) : 1;
}

LevelReport checkLevel(GamePc& pc, const std::string& name, const fs::path& file, float theme) {
    LevelReport report;
    report.name = name;
    report.file = file;
    auto problem = [&report](const std::string& tag, const std::string& text) {
        // Compares with the last tag only, which is enough for a run of one kind: five format
        // problems give five messages but one format tag.
        if (report.tags.empty() || report.tags.back() != tag) report.tags.push_back(tag);
        report.problems.push_back(text);
    };

    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        problem("missing", "no file " + file.string());
        return report;
    }
    std::string bytes;
    try {
        bytes = readHostFile(file, Drive::maxFileBytes);
    } catch (const HostFileError& e) {
        // Said in its row; the other levels are checked all the same.
        problem("unreadable", "cannot read " + file.string() + ": " + e.what());
        return report;
    }
    for (const std::string& p : formatProblems(bytes)) problem("format", p);

    const GamePc::Loaded loaded = pc.load(file, theme);
    if (!loaded.ok) {
        problem("unreadable", "the game cannot load it: " + loaded.error);
        return report;
    }
    report.loaded = true;
    report.board = loaded.board;
    BoardCheck board = checkBoard(loaded.board);
    // The start as the game itself set it while loading.
    if (board.hasBall && !(board.start == loaded.start))
        throw std::logic_error("the game and the level tool disagree on the ball's start");
    report.hasBall = board.hasBall;
    report.start = board.start;
    report.solution = std::move(board.solution);
    report.difficulty = std::move(board.difficulty);
    for (const std::string& tag : board.tags) {
        if (report.tags.empty() || report.tags.back() != tag) report.tags.push_back(tag);
    }
    report.problems.insert(report.problems.end(), board.problems.begin(), board.problems.end());
    return report;
}

void printReports(std::ostream& out, const std::vector<LevelReport>& reports) {
    std::size_t nameWidth = 5;
    for (const LevelReport& r : reports) nameWidth = std::max(nameWidth, r.name.size());
    auto pad = [](std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    out << pad("level", nameWidth)
        << "  status  moves  resting  traps  dead  losing    presses  problems\n";
    for (const LevelReport& r : reports) {
        const bool searched = r.hasBall;
        const Difficulty& d = r.difficulty;
        std::string tags;
        for (const std::string& t : r.tags) tags += (tags.empty() ? "" : ",") + t;
        char presses[32] = "-";
        if (d.known) std::snprintf(presses, sizeof presses, "%.0f", d.expectedPresses);
        char numbers[128];
        // The widths match the heading's columns, and a dash stands where there is no figure. The
        // strings from std::to_string live until this whole statement ends, so their c_str
        // pointers hold while snprintf reads them.
        std::snprintf(
            numbers, sizeof numbers, "%5s  %7s  %5s  %4s  %6s  %9s",
            searched && r.solution.solved ? std::to_string(r.solution.moves.size()).c_str() : "-",
            searched ? std::to_string(r.solution.restingCells).c_str() : "-",
            searched ? std::to_string(r.solution.traps.size()).c_str() : "-",
            d.known ? std::to_string(d.deadEnds.size()).c_str() : "-",
            d.known ? std::to_string(d.losingMoves.size()).c_str() : "-", presses);
        out << pad(r.name, nameWidth) << "  " << (r.ok() ? "OK    " : "FAIL  ") << "  " << numbers
            << "  " << (tags.empty() ? "-" : tags) << "\n";
    }
    for (const LevelReport& r : reports) {
        const Difficulty& d = r.difficulty;
        // A level that passes with no traps and no dead ends has its table row alone. One that
        // passes but has either is still described here, with its shortest solution.
        if (r.ok() && r.solution.traps.empty() && d.deadEnds.empty()) continue;
        out << "\nlevel " << r.name << " (" << r.file.string() << "):\n";
        for (const std::string& p : r.problems) out << "  " << p << "\n";
        if (!r.solution.traps.empty()) {
            out << "  traps the ball can spring:";
            for (Cell c : r.solution.traps) out << " " << cellText(c);
            out << "\n";
        }
        if (!d.deadEnds.empty()) {
            out << "  dead ends:";
            for (Cell c : d.deadEnds) out << " " << cellText(c);
            out << "\n  moves that lose the level:";
            for (const SeenMove& m : d.losingMoves)
                out << " " << cellText(m.from) << " " << directionName(m.direction);
            out << "\n";
        }
        if (r.solution.solved)
            out << "  shortest solution: " << movesText(r.solution.moves) << "\n";
    }
}

}  // namespace vt3::levels
