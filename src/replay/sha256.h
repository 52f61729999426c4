// SHA-256 (FIPS 180-4): the digests a replay keeps of the data the game read,
// of the screen and of the sounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt3 {

class Sha256 {
public:
    Sha256();

    void add(const void* bytes, std::size_t size);
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    // The digest of everything added so far; more may be added afterwards.
    std::array<std::uint8_t, 32> digest() const;
    // The digest as 64 lower-case hexadecimal digits.
    std::string hex() const;

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;  // bytes added
};

// The digest of `bytes` in hexadecimal.
std::string sha256Hex(std::string_view bytes);

}  // namespace vt3
