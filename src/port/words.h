// A text cut into lines and words, as std::getline and >> cut it, without
// the C++ streams (which the page would otherwise carry for this alone).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt3 {

// The pieces between the separators: as std::getline(in, piece, separator)
// reads them, so a separator at the very end starts no piece, and an empty
// text has none.
inline std::vector<std::string> piecesOf(std::string_view text, char separator = '\n') {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The words between blanks (space, tab, line breaks, vertical tab, form
// feed): as >> reads them into a string.
inline std::vector<std::string> wordsOf(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !blank(text[at])) ++at;
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

}  // namespace vt3
