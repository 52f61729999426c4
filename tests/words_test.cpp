// The page cuts texts into lines and words without the C++ streams: the
// pieces are the ones std::getline and >> read, for every kind of edge.
#include "port/words.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vt3 {
namespace {

const std::vector<std::string> texts = {
    "",
    "\n",
    "\n\n",
    "one",
    "one\n",
    "one\ntwo",
    "one\n\ntwo\n",
    "\none",
    "a,b,,c,",
    ",",
    "  up  down\tleft\r\n",
    " \t\v\f\r\n ",
    "x=  a b\n# note\n\n  y = c\r",
    std::string("nul\0inside\nline", 16),
    "\xc2\xa4 cell \xe2\x94\x80 rule",
};

TEST(Words, PiecesAreWhatGetlineReads) {
    for (const std::string& text : texts) {
        for (const char separator : {'\n', ','}) {
            SCOPED_TRACE("text \"" + text + "\", separator '" + separator + "'");
            std::vector<std::string> read;
            std::istringstream in(text);
            for (std::string piece; std::getline(in, piece, separator);) read.push_back(piece);
            EXPECT_EQ(piecesOf(text, separator), read);
        }
    }
}

TEST(Words, WordsAreWhatTheStreamReads) {
    for (const std::string& text : texts) {
        SCOPED_TRACE("text \"" + text + "\"");
        std::vector<std::string> read;
        std::istringstream in(text);
        for (std::string word; in >> word;) read.push_back(word);
        EXPECT_EQ(wordsOf(text), read);
    }
}

}  // namespace
}  // namespace vt3
