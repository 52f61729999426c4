// SHA-256 as FIPS 180-4 gives it: 64-byte blocks, 64 rounds each.
#include "replay/sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace vt3 {

namespace {

// Takes bytes in pieces of varying size and gives the SHA-256 digest of all added so far. add()
// tops up the pending bytes first, hashes whole 64-byte blocks straight from the caller's memory
// and keeps the rest, fewer than 64, for the next call. Blocks go through block() or the
// processor's SHA instructions; both read and write the eight state words in the same order, so
// one message may use both. digest() pads a copy, and hex() and sha256Hex() build on it.
constexpr std::uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must lie in 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t rotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

#if defined(__x86_64__) && defined(__GNUC__)
#define VT3_SHA_EXTENSIONS 1
// The same rounds on the processor's SHA extensions, where it has them: a
// replay's check hashes the whole screen at each key, and a recording of
// many keys is verified several times faster so.
__attribute__((target("sha,sse4.1"))) void blocksWithShaExtensions(std::uint32_t* state,
                                                                   const std::uint8_t* data,
                                                                   std::size_t count) {
    // Reverses the bytes within each 32-bit lane, as the message words are big-endian and the
    // lanes little-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The round instruction wants the state as ABEF and CDGH, not in memory order, so the words
    // are regrouped here once and put back after the last block. Names list the lanes from high to
    // low.
    __m128i cdab =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[16];
        for (int i = 0; i < 4; ++i) {
            w[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
        }
        for (int i = 4; i < 16; ++i) {
            // Each vector holds four schedule words. For i = 4, making words 16 to 19, the alignr
            // picks words 9 to 12 out of w[2] and w[3]: the term seven words back.
            const __m128i partial = _mm_add_epi32(_mm_sha256msg1_epu32(w[i - 4], w[i - 3]),
                                                  _mm_alignr_epi8(w[i - 1], w[i - 2], 4));
            w[i] = _mm_sha256msg2_epu32(partial, w[i - 1]);
        }
        for (int i = 0; i < 16; ++i) {
            const __m128i k =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundConstants + 4 * i));
            const __m128i m = _mm_add_epi32(w[i], k);
            // Each call does two rounds with the two low words of m and returns the new ABEF; the
            // old ABEF serves as the new CDGH. So the variables trade roles here, and the second
            // call, given the two high words, trades them back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, m);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(m, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    // Back to memory order, a to d and then e to h, as block() expects to find them.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

bool haveShaExtensions() {
    // Worked out once, at the first call. SSE4.1 is asked for as well because the function above
    // uses its blend beside the SHA instructions.
    static const bool have = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1)) return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
    }();
    return have;
}
#endif

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::block(const std::uint8_t* data) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // Big-endian: the bytes 61 62 63 80 become 0x61626380. The casts come before the shifts,
        // as a byte shifted as a signed int could run into the sign bit.
        w[i] = std::uint32_t(data[4 * i]) << 24 | std::uint32_t(data[4 * i + 1]) << 16 |
               std::uint32_t(data[4 * i + 2]) << 8 | std::uint32_t(data[4 * i + 3]);
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // Sums here and in the rounds wrap modulo 2^32, as the algorithm requires; the types must
        // stay unsigned and 32 bits wide.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + roundConstants[i] + w[i];
        const std::uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

void Sha256::add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    length_ += size;
    if (pendingSize_ > 0) {
        // With 60 bytes pending and 10 added, 4 complete the block and the other 6 become the new
        // pending bytes.
        const std::size_t take = std::min(size, pending_.size() - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, p, take);
        pendingSize_ += take;
        p += take;
        size -= take;
        // Still short of a block, so all the input is used up. Going on would reach the end of the
        // function, which sets pendingSize_ to the 0 bytes left and so loses what is pending.
        if (pendingSize_ < pending_.size()) return;
        block(pending_.data());
        pendingSize_ = 0;
    }
#ifdef VT3_SHA_EXTENSIONS
    if (size >= 64 && haveShaExtensions()) {
        blocksWithShaExtensions(state_.data(), p, size / 64);
        p += size / 64 * 64;
        size %= 64;
    }
#endif
    for (; size >= 64; p += 64, size -= 64) block(p);
    std::memcpy(pending_.data(), p, size);
    pendingSize_ = size;
}

std::array<std::uint8_t, 32> Sha256::digest() const {
    // The padding goes into a copy, so this object can take more bytes afterwards.
    Sha256 last = *this;
    const std::uint64_t bits = length_ * 8;
    const std::uint8_t one = 0x80;
    // Padding is a 1 bit, then zeros up to byte 56 of a block. After 3 bytes that takes 52 zeros;
    // after 60 it takes 59, running over into a second block.
    last.add(&one, 1);
    const std::uint8_t zero = 0;
    while (last.pendingSize_ != 56) last.add(&zero, 1);
    std::uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = std::uint8_t(bits >> (56 - 8 * i));
    // These 8 bytes, the length in bits with the high byte first, fill the block exactly, so add()
    // hashes it and the state is final.
    last.add(lengthBytes, 8);
    std::array<std::uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 4; ++j) out[4 * i + j] = std::uint8_t(last.state_[i] >> (24 - 8 * j));
    }
    return out;
}

std::string Sha256::hex() const {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest()) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string sha256Hex(std::string_view bytes) {
    Sha256 sha;
    sha.add(bytes);
    return sha.hex();
}

}  // namespace vt3
