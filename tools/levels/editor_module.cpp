// The level tool in the page's editor: the same check, solver, level codes
// and drawing as vt3-levels, compiled to a module of its own. The page
// calls these functions with a board as 570 cell characters (0 to 9, a, b,
// c, row by row) and reads JSON back. The game's data lies at /data.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assets/level.h"
#include "level_check.h"
#include "pc/palette.h"
#include "port/board_check.h"
#include "port/level_code.h"

using namespace vt3;
using namespace vt3::levels;

namespace {

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonCell(Cell c) {
    return "[" + std::to_string(c.column) + "," + std::to_string(c.row) + "]";
}

template <typename T, typename F>
std::string jsonList(const std::vector<T>& items, F each) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + each(items[i]);
    return out + "]";
}

// The cells of a board text; nothing but cell codes, 570 of them.
bool readCells(const char* text, port::CodedLevel& level) {
    const std::string cells = text ? text : "";
    if (cells.size() != level.cells.size()) return false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const char* at = std::strchr(tileCharacters, cells[i]);
        if (!at || !*at) return false;
        level.cells[i] = std::uint8_t(at - tileCharacters);
    }
    return true;
}

std::string cellsText(const port::CodedLevel& level) {
    std::string text;
    for (const std::uint8_t c : level.cells) text += tileCharacters[c < 13 ? c : 0];
    return text;
}

std::string cellsText(const Board& board) {
    std::string text;
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column)
            text += tileCharacters[board.at(column, row)];
    }
    return text;
}

// The cells a ball passes on one move, in pieces: a portal's jump starts
// a new piece.
std::vector<std::vector<Cell>> pathOf(const Board& board, Cell from, Direction d) {
    std::vector<std::vector<Cell>> pieces{{from}};
    Cell at = from;
    for (int steps = 0; steps < 4 * Board::columns * Board::rows; ++steps) {
        const BallStep step = ballStep(board, at, d);
        if (step.kind == BallStep::Roll) {
            at = step.cell;
            pieces.back().push_back(at);
        } else if (step.kind == BallStep::Jump) {
            pieces.back().push_back(step.cell);
            at = step.exit;
            pieces.push_back({at});
        } else {
            if (step.kind == BallStep::Goal) pieces.back().push_back(step.cell);
            break;
        }
    }
    return pieces;
}

std::string result;  // what the last call returns, until the next call

const char* answer(std::string text) {
    result = std::move(text);
    return result.c_str();
}

std::unique_ptr<GamePc> pc;

GamePc& gamePc() {
    if (!pc) pc = std::make_unique<GamePc>("/data");
    return *pc;
}

std::vector<std::uint8_t> rgba;

}  // namespace

extern "C" {

// The check of a board: the verdict, its problems, the shortest solution
// with the ball's path, and the felt-difficulty figures.
EMSCRIPTEN_KEEPALIVE const char* vt3e_check(const char* cells) {
    port::CodedLevel level;
    if (!readCells(cells, level)) return answer("{\"error\":\"not a board\"}");
    Board board;
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column)
            board.at(column, row) = static_cast<TileCode>(level.at(column, row));
    }
    const BoardCheck check = checkBoard(board);
    const Solution& s = check.solution;
    const Difficulty& d = check.difficulty;
    std::string out = "{\"ok\":" + std::string(check.ok() ? "true" : "false");
    out += ",\"problems\":" + jsonList(check.problems, jsonText);
    out += ",\"tags\":" + jsonList(check.tags, jsonText);
    out += ",\"start\":" + (check.hasBall ? jsonCell(check.start) : "null");
    out += ",\"solved\":" + std::string(s.solved ? "true" : "false");
    out += ",\"resting\":" + std::to_string(s.restingCells);
    out += ",\"traps\":" + jsonList(s.traps, jsonCell);
    if (s.solved) {
        std::vector<std::string> names;
        for (const Direction m : s.moves) names.push_back(directionName(m));
        out += ",\"moves\":" + jsonList(names, jsonText);
        // The path, move by move, each in pieces.
        std::vector<std::string> moves;
        Cell at = check.start;
        for (const Direction m : s.moves) {
            const auto pieces = pathOf(board, at, m);
            moves.push_back(jsonList(
                pieces, [](const std::vector<Cell>& piece) { return jsonList(piece, jsonCell); }));
            at = followMove(board, at, m).cell;
        }
        out += ",\"path\":" + jsonList(moves, [](const std::string& m) { return m; });
    }
    if (d.known) {
        char presses[32];
        std::snprintf(presses, sizeof presses, "%.0f", d.expectedPresses);
        out += ",\"dead\":" + std::to_string(d.deadEnds.size());
        out += ",\"deadEnds\":" + jsonList(d.deadEnds, jsonCell);
        out += ",\"losing\":" + std::to_string(d.losingMoves.size());
        out += ",\"presses\":" + std::string(presses);
    }
    return answer(out + "}");
}

// The level drawn as the game draws it in `theme`: 320 x 200 RGBA pixels,
// or null when the game cannot load it.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vt3e_render(const char* cells, int theme) {
    port::CodedLevel level;
    if (!readCells(cells, level) || theme < 1 || theme > 11) return nullptr;
    try {
        const std::string file = "/tmp/edited.lev";
        std::ofstream(file, std::ios::binary) << port::levelFileText(level);
        GamePc& game = gamePc();
        if (!game.load(file, float(theme)).ok) return nullptr;
        const Picture picture = game.screen();
        rgba.resize(picture.pixels.size() * 4);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const Rgb c = vgaPalette[picture.pixels[i]];
            rgba[4 * i] = c.r;
            rgba[4 * i + 1] = c.g;
            rgba[4 * i + 2] = c.b;
            rgba[4 * i + 3] = 255;
        }
        return rgba.data();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vt3-editor: %s\n", e.what());
        return nullptr;
    }
}

// A level file as the game reads it: its cells and the problems of its
// text, or an error.
EMSCRIPTEN_KEEPALIVE const char* vt3e_read_file(const char* path) {
    try {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const GamePc::Loaded loaded = gamePc().load(path, 1);
        if (!loaded.ok)
            return answer("{\"error\":" + jsonText("the game cannot load it: " + loaded.error) +
                          "}");
        return answer("{\"cells\":" + jsonText(cellsText(loaded.board)) +
                      ",\"problems\":" + jsonList(formatProblems(bytes), jsonText) + "}");
    } catch (const std::exception& e) {
        return answer("{\"error\":" + jsonText(e.what()) + "}");
    }
}

// The level file of a board, as the game's own files are written.
EMSCRIPTEN_KEEPALIVE const char* vt3e_file_text(const char* cells) {
    port::CodedLevel level;
    if (!readCells(cells, level)) return answer("");
    return answer(port::levelFileText(level));
}

// The code of a level, or of a pack (`cells`: 570 characters a level,
// `titles`: one line each); "!" and a sentence when it cannot be coded.
EMSCRIPTEN_KEEPALIVE const char* vt3e_encode(const char* cells, int theme, const char* title) {
    port::CodedLevel level;
    if (!readCells(cells, level)) return answer("!not a board");
    level.theme = theme;
    level.title = title ? title : "";
    try {
        return answer(port::encodeLevel(level));
    } catch (const port::LevelCodeError& e) {
        return answer(std::string("!") + e.what());
    }
}

EMSCRIPTEN_KEEPALIVE const char* vt3e_encode_pack(const char* cells, const char* titles,
                                                  const char* packTitle) {
    const std::string all = cells ? cells : "";
    const std::size_t size = port::CodedLevel{}.cells.size();
    std::vector<port::CodedLevel> levels;
    std::string names = titles ? titles : "";
    for (std::size_t at = 0; at + size <= all.size(); at += size) {
        port::CodedLevel level;
        if (!readCells(all.substr(at, size).c_str(), level)) return answer("!not a board");
        const std::size_t line = names.find('\n');
        level.title = names.substr(0, line);
        names = line == std::string::npos ? "" : names.substr(line + 1);
        levels.push_back(level);
    }
    try {
        return answer(port::encodePack(levels, packTitle ? packTitle : ""));
    } catch (const port::LevelCodeError& e) {
        return answer(std::string("!") + e.what());
    }
}

EMSCRIPTEN_KEEPALIVE const char* vt3e_decode(const char* code) {
    try {
        const port::LevelCode read = port::decodeCode(code ? code : "");
        return answer("{\"pack\":" + std::string(read.pack ? "true" : "false") +
                      ",\"title\":" + jsonText(read.title) + ",\"levels\":" +
                      jsonList(read.levels,
                               [](const port::CodedLevel& l) {
                                   return "{\"cells\":" + jsonText(cellsText(l)) +
                                          ",\"theme\":" + std::to_string(l.theme) +
                                          ",\"title\":" + jsonText(l.title) + "}";
                               }) +
                      "}");
    } catch (const port::LevelCodeError& e) {
        return answer("{\"error\":" + jsonText(e.what()) + "}");
    }
}

}  // extern "C"
