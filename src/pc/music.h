// The music strings the game plays: notes a to g, "o" octave, "l" length and
// "MB" background, with octave and length carried from string to string.
#pragma once

#include <string>
#include <vector>

namespace vt3 {

struct MusicState {
    int octave = 4;  // 0 to 6; "c" of octave 2 is 261.6 Hz
    int length = 4;  // a note lasts 1/length of a whole note
    bool background = false;
};

struct Note {
    double hz = 0;       // equal-tempered
    double seconds = 0;  // the whole note slot: sounding 7/8, silent 1/8
};

// Parses one music string, updating `state` (octave, length, background).
// Letters in either case; blanks ignored. Anything else, or an octave or
// length out of range, is "Illegal function call".
std::vector<Note> parseMusic(const std::string& music, MusicState& state);

}  // namespace vt3
