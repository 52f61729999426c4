// The level codes' binary range coder: eleven-bit probabilities learnt from
// counts, an encoder into bytes and a decoder from them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt3::port::range_coder {

constexpr int probabilityBits = 11;
constexpr std::uint16_t half = 1 << (probabilityBits - 1);
constexpr std::uint32_t top = 1u << 24;

// An adaptive probability from counts: with few cells to learn from, counts
// (halved when they grow large, so the model follows a change) learn faster
// than a probability nudged by a fixed share.
struct Counter {
    int zeros = 0;
    int ones = 0;
    // P(0) = (zeros + 0.2) / (zeros + ones + 0.4), in whole numbers.
    std::uint16_t probability() const {
        const int p = ((10 * zeros + 2) << probabilityBits) / (10 * (zeros + ones) + 4);
        return std::uint16_t(std::clamp(p, 8, (1 << probabilityBits) - 8));
    }
    void add(int bit) {
        ++(bit ? ones : zeros);
        if (zeros + ones > 60) {
            zeros = (zeros + 1) / 2;
            ones = (ones + 1) / 2;
        }
    }
};

class Encoder {
public:
    void bit(Counter& c, int b) {
        bit(c.probability(), b);
        c.add(b);
    }
    // A bit as likely 0 as 1.
    void evenBit(int b) { bit(half, b); }
    void evenBits(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) evenBit(int((value >> i) & 1));
    }

    // The shortest bytes that the decoder, reading zeros past their end,
    // reads as this message: the value in [low, low + range) with the most
    // trailing zero bits, then trailing zero bytes dropped.
    std::string finish() {
        const std::uint64_t last = low_ + range_ - 1;
        for (int k = 40; k >= 0; --k) {
            const std::uint64_t mask = (std::uint64_t(1) << k) - 1;
            const std::uint64_t v = (low_ + mask) & ~mask;
            if (v >= low_ && v <= last) {
                low_ = v;
                break;
            }
        }
        for (int i = 0; i < 5; ++i) shiftLow();
        // The first byte is always 0 (nothing has carried into it yet).
        std::string bytes = out_.substr(1);
        while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
        return bytes;
    }

private:
    void bit(std::uint16_t p, int b) {
        const std::uint32_t bound = (range_ >> probabilityBits) * p;
        if (b == 0) {
            range_ = bound;
        } else {
            low_ += bound;
            range_ -= bound;
        }
        normalise();
    }
    void normalise() {
        while (range_ < top) {
            range_ <<= 8;
            shiftLow();
        }
    }
    void shiftLow() {
        if (std::uint32_t(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            const auto carry = std::uint8_t(low_ >> 32);
            std::uint8_t byte = cache_;
            do {
                out_ += static_cast<char>(std::uint8_t(byte + carry));
                byte = 0xFF;
            } while (--pending_ != 0);
            cache_ = std::uint8_t(low_ >> 24);
        }
        ++pending_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t pending_ = 1;
    std::string out_;
};

class Decoder {
public:
    explicit Decoder(std::string_view bytes) : bytes_(bytes) {
        for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | next();
    }
    int bit(Counter& c) {
        const int b = bit(c.probability());
        c.add(b);
        return b;
    }
    int evenBit() { return bit(half); }
    unsigned evenBits(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) value = (value << 1) | unsigned(evenBit());
        return value;
    }

private:
    int bit(std::uint16_t p) {
        const std::uint32_t bound = (range_ >> probabilityBits) * p;
        int b;
        if (code_ < bound) {
            range_ = bound;
            b = 0;
        } else {
            code_ -= bound;
            range_ -= bound;
            b = 1;
        }
        while (range_ < top) {
            range_ <<= 8;
            code_ = (code_ << 8) | next();
        }
        return b;
    }
    std::uint32_t next() {
        return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0u;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint32_t code_ = 0;
};

}  // namespace vt3::port::range_coder
