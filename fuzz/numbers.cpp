// The game's own number text and reading against the C library's: the
// input read as VAL reads it (textNumberOf) gives the very double strtod
// gives for the number written in it, and its first four bytes as a float
// print (numberTextOf) as printf's "%.6e" digits do.
#include "pc/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "../tests/printf_number_text.h"

namespace {

// VAL as the C library reads it: the blanks, tabs and line feeds dropped,
// the number at the start kept (a 'd' or 'D' exponent as an 'e'), strtod.
double libraryTextNumber(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') compact += c;
    }
    std::string number;
    std::size_t i = 0;
    const auto isDigit = [&](std::size_t at) {
        return at < compact.size() && compact[at] >= '0' && compact[at] <= '9';
    };
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number += compact[i++];
    bool anyDigit = false;
    while (isDigit(i)) {
        number += compact[i++];
        anyDigit = true;
    }
    if (i < compact.size() && compact[i] == '.') {
        number += compact[i++];
        while (isDigit(i)) {
            number += compact[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    if (i < compact.size() &&
        (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-'))
            exponent += compact[j++];
        if (isDigit(j)) {
            while (isDigit(j)) exponent += compact[j++];
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double read = vt3::textNumberOf(text), wanted = libraryTextNumber(text);
    if (std::memcmp(&read, &wanted, sizeof read) != 0) std::abort();
    if (size >= 4) {
        float value;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value) && vt3::numberTextOf(value) != vt3::printfNumberText(value))
            std::abort();
    }
    return 0;
}
