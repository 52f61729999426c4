// Every float through the game's number text and number reading, against
// the C library: numberTextOf(f) against the digits of snprintf's "%.6e",
// and textNumberOf of f written with nine digits against strtod of the same
// text. Built and run by scripts/sweep-floats; prints each difference (the
// first few) and how many there were.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../printf_number_text.h"
#include "pc/numbers.h"

namespace {

std::atomic<std::uint64_t> differences{0};
std::mutex sayLock;

void say(const char* what, std::uint32_t bits, const std::string& got, const std::string& want) {
    if (differences++ >= 20) return;
    std::lock_guard<std::mutex> lock(sayLock);
    std::printf("%s %08x: %s where the C library gives %s\n", what, bits, got.c_str(),
                want.c_str());
}

void sweep(std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t b = from; b < to; ++b) {
        const std::uint32_t bits = static_cast<std::uint32_t>(b);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string got = vt3::numberTextOf(value);
        const std::string want = vt3::printfNumberText(value);
        if (got != want) say("text", bits, got, want);
        char text[48];
        std::snprintf(text, sizeof text, "%.8e", static_cast<double>(value));
        const double read = vt3::textNumberOf(text), wanted = std::strtod(text, nullptr);
        if (std::memcmp(&read, &wanted, sizeof read) != 0) {
            char a[64], w[64];
            std::snprintf(a, sizeof a, "%a", read);
            std::snprintf(w, sizeof w, "%a", wanted);
            say(text, bits, a, w);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t from = argc > 1 ? std::strtoull(argv[1], nullptr, 0) : 0;
    const std::uint64_t to = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1ULL << 32;
    const unsigned jobs = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    std::vector<std::thread> threads;
    const std::uint64_t share = (to - from + jobs - 1) / jobs;
    for (unsigned j = 0; j < jobs; ++j) {
        const std::uint64_t a = from + j * share, b = std::min(to, a + share);
        if (a < b) threads.emplace_back(sweep, a, b);
    }
    for (auto& t : threads) t.join();
    std::printf("%llu bit patterns from %#llx to %#llx: %llu differences\n",
                static_cast<unsigned long long>(to - from), static_cast<unsigned long long>(from),
                static_cast<unsigned long long>(to),
                static_cast<unsigned long long>(differences.load()));
    return differences == 0 ? 0 : 1;
}
