// Code page 437, the PC's character set, to and from Unicode and UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt3 {

// The character a code shows: 1-31 the glyph symbols (☺ ☻ ♥ ...), 127 ⌂,
// 128-255 Ç ü é ..., 255 the no-break space. 0 gives U+0000.
char32_t cp437ToUnicode(std::uint8_t code);
// The code that shows `c`, or -1 when code page 437 has none. The control
// characters U+0000-U+001F and U+007F map to their own codes too, so text
// with line ends round-trips.
int unicodeToCp437(char32_t c);

std::string encodeUtf8(char32_t c);
// As UTF-8 for a screen dump: like cp437ToUnicode, but 0 (an empty cell)
// shows as a blank.
std::string cp437ToUtf8(std::uint8_t code);
std::string cp437ToUtf8(std::string_view codes);

// Decodes one UTF-8 character at `pos`, advancing it; malformed bytes decode
// as U+FFFD one byte at a time.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);
// UTF-8 text as code page 437 bytes; characters it lacks become '?'.
std::string utf8ToCp437(std::string_view text);

}  // namespace vt3
