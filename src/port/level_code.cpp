// Level codes: a binary range coder with an adaptive model of the board (a
// cell is most often its left or upper neighbour again), a CRC-32C check and
// base64url text. docs/level-code.md describes the format.
#include "port/level_code.h"

#include <algorithm>
#include <optional>

#include "assets/level.h"
#include "port/decimal.h"
#include "port/range_coder.h"

namespace vt3::port {

namespace {

// Packs levels into short text codes and reads them back. Encoding checks a level, sends its theme
// or the pack's count, then titles and cells through a range coder steered by one adaptive Model,
// and wraps the bytes with a mark character and a check in base64url. readCode undoes these steps,
// then encodes what it read and accepts only the same text. Both sides must make the same
// decisions in the same order with the same counters, so each put and its get change together.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The first character: the format's version times two, plus one for a pack.
constexpr int version = 1;
// With version 1 the marks are 2 and 3, written C and D in this alphabet; the messages in readCode
// name these letters outright.
constexpr int levelMark = version * 2;
constexpr int packMark = version * 2 + 1;

int digitOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// No padding is written; left-over bits are filled up with zeros on the right. The byte 0xFF gives
// 63 and then 11 with four zeros, 48, so the text is "_w". Bits already written stay in value
// until they shift out, and the mask with 63 hides them.
std::string toBase64(const std::string& bytes) {
    std::string text;
    unsigned value = 0;
    int bits = 0;
    for (const char c : bytes) {
        value = (value << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += alphabet[(value >> bits) & 63];
        }
    }
    if (bits > 0) text += alphabet[(value << (6 - bits)) & 63];
    return text;
}

// The bytes of base64url text, or false with `why` set for a character
// outside the alphabet.
bool fromBase64(std::string_view text, std::string& bytes, std::string& why) {
    unsigned value = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = digitOf(text[i]);
        if (digit < 0) {
            const auto c = static_cast<unsigned char>(text[i]);
            std::string shown = c >= 33 && c < 127 ? std::string("'") + char(c) + "'"
                                                   : "a character that is no letter or digit";
            // The text comes without its mark character and places count from 1, so index 0 is
            // place 2 of the code.
            why = "the code holds " + shown + " at place " + decimal(i + 2) +
                  "; a level code has only letters, digits, '-' and '_'";
            return false;
        }
        // At most 12 bits wait here, 6 left over and 6 new, so 16 are enough to keep.
        value = ((value << 6) | unsigned(digit)) & 0xFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    // Up to 6 left-over bits are dropped without a look: "_w" and "_x" both give the byte 0xFF.
    // readCode's comparison with the code written anew refuses the second.
    return true;
}

// The cells and the title go through the range coder.
using namespace range_coder;

// --- the model ----------------------------------------------------------------

// A symbol of 2^bits values as a binary tree of adaptive decisions.
template <int bits>
struct Tree {
    std::array<Counter, 1 << bits> p;
    void put(Encoder& e, unsigned value) {
        // Nodes are numbered from 1, so entry 0 of the counters is unused. With 4 bits the value
        // 5, 0101, goes by the counters 1, 2, 5 and 10, highest bit first, and ends on node 21;
        // get takes 16 from that to have 5 again.
        unsigned node = 1;
        for (int i = bits - 1; i >= 0; --i) {
            const int b = int((value >> i) & 1);
            e.bit(p[node], b);
            node = (node << 1) | unsigned(b);
        }
    }
    unsigned get(Decoder& d) {
        unsigned node = 1;
        for (int i = 0; i < bits; ++i) node = (node << 1) | unsigned(d.bit(p[node]));
        return node - (1u << bits);
    }
};

// What the coder knows of a cell before it: the cell of the frame that every
// level is drawn in at the same place, and five neighbours already told (to
// the left, two to the left, above, above left and above right), each as
// empty, wall (the edge of the board counts as one) or anything else. A
// cell is then told as "empty?", "a wall?" and, when neither, by its code.
constexpr int outside = 13;

int kindClass(int code) { return code == 0 ? 0 : code == 1 || code == outside ? 1 : 2; }

// The frame: a wall round the board, with the notch at the top left
// where the status line goes in the shipped levels.
int frameCell(int column, int row) {
    // This is a guess that steers the counters, not part of the level: a board with other walls is
    // still told exactly. Both sides must guess alike, so a change here can spoil existing codes.
    if (row == 0) return column < 15 ? 1 : 0;
    if (row == 1) return column == 0 || column >= 14 ? 1 : 0;
    if (row == CodedLevel::rows - 1) return 1;
    return column == 0 || column == CodedLevel::columns - 1 ? 1 : 0;
}

// No test for rows below the board is needed, as the model looks at this row and the one above it.
// A column past the right edge is asked for by way of the neighbour above right.
int cellAt(const CodedLevel& level, int column, int row) {
    if (column < 0 || column >= CodedLevel::columns || row < 0) return outside;
    return level.at(column, row);
}

// Six cells of three classes each give 729 contexts, numbered 0 to 728.
constexpr int contexts = 3 * 3 * 3 * 3 * 3 * 3;

// One model serves a whole code, so in a pack the counters learned on one level carry on into the
// next. Encoder and decoder must each begin with a fresh one.
struct Model {
    std::array<Counter, contexts> notEmpty;
    std::array<Counter, contexts> notWall;
    std::array<Tree<4>, 3> code;  // by the left neighbour's class
    Tree<7> titleCharacter;
    Counter hasTitle;

    // The six classes are the digits of a number in base 3. For the top left cell all are walls,
    // 111111, which is 364. Each neighbour looked at has already been told, which lets the decoder
    // work out the same number from a board half filled.
    static std::size_t context(const CodedLevel& l, int column, int row) {
        int c = kindClass(frameCell(column, row));
        c = c * 3 + kindClass(cellAt(l, column - 1, row));
        c = c * 3 + kindClass(cellAt(l, column - 2, row));
        c = c * 3 + kindClass(cellAt(l, column, row - 1));
        c = c * 3 + kindClass(cellAt(l, column - 1, row - 1));
        c = c * 3 + kindClass(cellAt(l, column + 1, row - 1));
        return std::size_t(c);
    }
    Tree<4>& codeTree(const CodedLevel& l, int column, int row) {
        return code[std::size_t(kindClass(cellAt(l, column - 1, row)))];
    }
};

void putTitle(Encoder& e, Model& m, const std::string& title) {
    e.bit(m.hasTitle, title.empty() ? 0 : 1);
    if (title.empty()) return;
    // A length of 1 to 64 goes as 0 to 63, and the characters 32 to 126 as 0 to 94. Neither is
    // checked here, so titleProblem must have passed first.
    e.evenBits(unsigned(title.size() - 1), 6);
    for (const char c : title) m.titleCharacter.put(e, unsigned(c - 32));
}

// Damaged bits can give up to 64 characters and codes up to 159 here; titleProblem refuses these
// when readCode encodes the result again.
std::string getTitle(Decoder& d, Model& m) {
    if (d.bit(m.hasTitle) == 0) return {};
    const unsigned size = d.evenBits(6) + 1;
    std::string title;
    for (unsigned i = 0; i < size; ++i) title += static_cast<char>(m.titleCharacter.get(d) + 32);
    return title;
}

void putCells(Encoder& e, Model& m, const CodedLevel& level) {
    for (int row = 0; row < CodedLevel::rows; ++row) {
        for (int column = 0; column < CodedLevel::columns; ++column) {
            // An empty cell takes one decision, a wall two, and any other two and then four more
            // in the tree. getCells must ask in this very order.
            const int cell = level.at(column, row);
            const std::size_t context = Model::context(level, column, row);
            e.bit(m.notEmpty[context], cell != 0);
            if (cell == 0) continue;
            e.bit(m.notWall[context], cell != 1);
            if (cell == 1) continue;
            m.codeTree(level, column, row).put(e, unsigned(cell));
        }
    }
}

void getCells(Decoder& d, Model& m, CodedLevel& level) {
    for (int row = 0; row < CodedLevel::rows; ++row) {
        for (int column = 0; column < CodedLevel::columns; ++column) {
            const std::size_t context = Model::context(level, column, row);
            unsigned cell = 0;
            if (d.bit(m.notEmpty[context])) {
                cell = 1;
                // 0 and 1 told this way are damage (the encoder never codes
                // them by the tree), and so are 13 to 15: refused below.
                if (d.bit(m.notWall[context])) cell = m.codeTree(level, column, row).get(d);
            }
            // Stored at once, since the contexts of the following cells read it.
            level.at(column, row) = std::uint8_t(cell);
        }
    }
}

std::string titleProblem(const std::string& title, const char* whose) {
    if (title.size() > CodedLevel::maxTitle)
        return std::string(whose) + " title has " + decimal(title.size()) +
               " characters; at most 40 fit";
    for (const char c : title) {
        if (c < 32 || c > 126)
            return std::string(whose) +
                   " title holds a character other than printable ASCII (letters, digits, "
                   "blanks and punctuation)";
    }
    return {};
}

std::string withCheck(int mark, const std::string& coded) {
    std::string bytes = coded;
    // The check covers the mark too, so a C mistyped as D is noticed. Its four bytes go last,
    // highest first, and readCode takes them off the end in the same order.
    const std::uint32_t check = crc32c(std::string(1, alphabet[mark]) + coded);
    for (int i = 3; i >= 0; --i) bytes += static_cast<char>((check >> (8 * i)) & 0xFF);
    return std::string(1, alphabet[mark]) + toBase64(bytes);
}

}  // namespace

// The table for the bit-reversed polynomial is built on the first call and kept. "123456789" gives
// 0xE3069283, and empty input gives 0.
std::uint32_t crc32c(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string codeProblem(const CodedLevel& level) {
    // Larger cells must be stopped before coding: the 4-bit tree would carry 13 to 15 and lose the
    // higher bits of 16 and up.
    for (const std::uint8_t cell : level.cells) {
        if (cell >= CodedLevel::cellKinds)
            return "a cell holds " + decimal(cell) + "; cell codes go from 0 to 12";
    }
    if (level.theme < 1 || level.theme > 11)
        return "the theme is " + decimal(level.theme) + "; themes go from 1 to 11";
    return titleProblem(level.title, "the level's");
}

namespace {

// The code of a level, or "" with `why` set.
std::string levelCodeOf(const CodedLevel& level, std::string& why) {
    if (why = codeProblem(level); !why.empty()) return {};
    Encoder e;
    Model m;
    e.evenBits(unsigned(level.theme - 1), 4);
    putTitle(e, m, level.title);
    putCells(e, m, level);
    return withCheck(levelMark, e.finish());
}

std::string packCodeOf(const std::vector<CodedLevel>& levels, const std::string& title,
                       std::string& why) {
    if (levels.empty() || levels.size() > maxPackLevels) {
        why = "a pack holds 1 to 22 levels, not " + decimal(levels.size());
        return {};
    }
    if (why = titleProblem(title, "the pack's"); !why.empty()) return {};
    Encoder e;
    Model m;
    e.evenBits(unsigned(levels.size() - 1), 5);
    putTitle(e, m, title);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        CodedLevel level = levels[i];
        // A pack does not carry its levels' themes, so the copy gets a valid one; otherwise
        // codeProblem could refuse the level for a number that is not sent.
        level.theme = 1;
        if (const std::string problem = codeProblem(level); !problem.empty()) {
            why = "level " + decimal(i + 1) + ": " + problem;
            return {};
        }
        putTitle(e, m, level.title);
        putCells(e, m, level);
    }
    return withCheck(packMark, e.finish());
}

}  // namespace

std::string encodeLevel(const CodedLevel& level) {
    std::string why;
    std::string code = levelCodeOf(level, why);
    if (!why.empty()) throw LevelCodeError(why);
    return code;
}

std::string encodePack(const std::vector<CodedLevel>& levels, const std::string& title) {
    std::string why;
    std::string code = packCodeOf(levels, title, why);
    if (!why.empty()) throw LevelCodeError(why);
    return code;
}

LevelCode decodeCode(std::string_view code) {
    std::string why;
    std::optional<LevelCode> read = readCode(code, why);
    if (!read) throw LevelCodeError(why);
    return std::move(*read);
}

std::optional<LevelCode> readCode(std::string_view code, std::string& why) {
    const auto refuse = [&why](std::string text) {
        why = std::move(text);
        return std::nullopt;
    };
    // The whole link, or what follows its '#'.
    if (const std::size_t hash = code.rfind('#'); hash != std::string_view::npos)
        code.remove_prefix(hash + 1);
    // Line ends and blanks picked up with a pasted code are cut away, as the final comparison
    // needs the bare code.
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r' || code.back() == ' '))
        code.remove_suffix(1);
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    if (code.empty()) return refuse("the level code is empty");
    if (code.size() > maxCodeLength)
        return refuse("the level code is " + decimal(code.size()) +
                      " characters long; no level code is longer than " + decimal(maxCodeLength));
    const int mark = digitOf(code.front());
    if (mark != levelMark && mark != packMark) {
        // E, which is 4, and every later character of the alphabet count as a newer version. A, B
        // and characters outside the alphabet, at -1, are no level code.
        if (mark >= 2 * (version + 1))
            return refuse(
                "the level code is from a newer version of the game (or mistyped): this one "
                "reads codes that start with C or D");
        return refuse("this is no level code (or it is mistyped): a level code starts with C or D");
    }
    std::string bytes;
    if (!fromBase64(code.substr(1), bytes, why)) return std::nullopt;
    // The last four bytes are the check; with fewer, the subtraction below would wrap round to a
    // huge length.
    if (bytes.size() < 4) return refuse("the level code is cut short: part of it is missing");
    const std::string coded = bytes.substr(0, bytes.size() - 4);
    std::uint32_t check = 0;
    for (std::size_t i = bytes.size() - 4; i < bytes.size(); ++i)
        check = (check << 8) | static_cast<unsigned char>(bytes[i]);
    if (check != crc32c(std::string(1, code.front()) + coded))
        return refuse(
            "the level code is damaged (mistyped, or cut short): its check does not match");

    LevelCode result;
    result.pack = mark == packMark;
    Decoder d(coded);
    Model m;
    if (result.pack) {
        // Five bits can tell 1 to 32, more than a pack holds, so the count is tested before any
        // level is read.
        const unsigned count = d.evenBits(5) + 1;
        if (count > maxPackLevels)
            return refuse("the pack code names " + decimal(count) +
                          " levels; a pack holds at most 22");
        result.title = getTitle(d, m);
        for (unsigned i = 0; i < count; ++i) {
            CodedLevel level;
            level.title = getTitle(d, m);
            getCells(d, m, level);
            result.levels.push_back(level);
        }
    } else {
        CodedLevel level;
        level.theme = int(d.evenBits(4)) + 1;
        level.title = getTitle(d, m);
        getCells(d, m, level);
        result.levels.push_back(level);
    }
    // Only the very code this program writes for what it read is a code:
    // anything else passed the check by chance.
    std::string unfit;
    // This also catches what the decoder lets by: cells 13 to 15, themes 12 to 16, overlong
    // titles, and stray bits in the last character. The first three set unfit, the last gives a
    // different text.
    const std::string again = result.pack ? packCodeOf(result.levels, result.title, unfit)
                                          : levelCodeOf(result.levels.front(), unfit);
    if (unfit.empty() && again == code) return result;
    return refuse("the level code is damaged: it does not read as a level");
}

std::string levelFileText(const CodedLevel& level) {
    std::string text;
    for (int row = 0; row < CodedLevel::rows; ++row) {
        for (int column = 0; column < CodedLevel::columns; ++column) {
            const int cell = level.at(column, row);
            text += cell < CodedLevel::cellKinds ? tileCharacters[cell] : '0';
        }
        text += "\r\n";
    }
    return text;
}

CodedLevel levelFromFileText(std::string_view text) {
    // The rows tell neither theme nor title, so those keep the values a new CodedLevel has.
    CodedLevel level;
    int row = 0;
    std::size_t at = 0;
    // Text after the last row is ignored; a blank line before it is refused as a row of 0
    // characters.
    while (at < text.size() && row < CodedLevel::rows) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        if (line.size() != std::size_t(CodedLevel::columns))
            throw LevelCodeError("row " + decimal(row + 1) + " has " + decimal(line.size()) +
                                 " characters, not 30");
        for (int column = 0; column < CodedLevel::columns; ++column) {
            const char c = line[std::size_t(column)];
            int code;
            if (c >= '0' && c <= '9') {
                code = c - '0';
            } else if (c >= 'a' && c <= 'c') {
                code = c - 'a' + 10;
            } else {
                throw LevelCodeError("row " + decimal(row + 1) + " column " + decimal(column + 1) +
                                     " holds no cell code");
            }
            level.at(column, row) = std::uint8_t(code);
        }
        ++row;
        at = end;
        // CR, LF or CR with LF after it end one row. LF and then CR would leave the CR to be read
        // as an empty row.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    if (row < CodedLevel::rows)
        throw LevelCodeError("the level has " + decimal(row) + " rows, not 19");
    return level;
}

}  // namespace vt3::port
