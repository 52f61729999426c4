// SHA-256 against the standard's test messages, and the same digest however
// the bytes are split into pieces.
#include "replay/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace vt3 {
namespace {

TEST(Sha256, TheStandardsTestMessages) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnop"
         "qrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(sha256Hex(c.message), c.digest);
    }
}

TEST(Sha256, PiecesOfAnySizeGiveTheSameDigest) {
    // Lengths around the 55/56/64-byte edges of the padding and the blocks.
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        std::string message;
        for (std::size_t i = 0; i < length; ++i) message += char('a' + i * 7 % 26);
        const std::string whole = sha256Hex(message);
        for (std::size_t piece : {1u, 3u, 55u, 64u}) {
            Sha256 sha;
            for (std::size_t at = 0; at < length; at += piece) {
                sha.add(std::string_view(message).substr(at, piece));
            }
            EXPECT_EQ(sha.hex(), whole) << length << " bytes in pieces of " << piece;
        }
    }
    // A digest taken midway leaves the sum going on.
    Sha256 sha;
    sha.add("ab");
    EXPECT_NE(sha.hex(), sha256Hex("abc"));
    sha.add("c");
    EXPECT_EQ(sha.hex(), sha256Hex("abc"));
}

}  // namespace
}  // namespace vt3
