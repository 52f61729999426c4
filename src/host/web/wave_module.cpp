// The speaker's square wave as a module of its own for the browser's audio
// thread: the same SquareWave the desktop's audio callback runs, behind a
// few plain C functions (sample indices travel as doubles, exact to 2^53).
#include <cstdint>
#include <optional>
#include <vector>

#include "host/square_wave.h"

namespace {

std::optional<vt3::SquareWave> wave;
std::vector<std::int16_t> samples;

}  // namespace

extern "C" {

void wave_open(int sampleRate, double amplitude) { wave.emplace(sampleRate, amplitude); }

void wave_add(double begin, double end, double hz) {
    if (wave) wave->add({static_cast<std::int64_t>(begin), static_cast<std::int64_t>(end), hz});
}

// The next `count` samples; the pointer stays good until the next call.
const std::int16_t* wave_generate(int count) {
    samples.resize(static_cast<std::size_t>(count));
    if (wave) wave->generate(samples.data(), count);
    return samples.data();
}

double wave_position() { return wave ? static_cast<double>(wave->position()) : 0; }
}
