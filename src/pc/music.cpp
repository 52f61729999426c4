// The music string language the game's tunes are written in.
#include "pc/music.h"

#include <cmath>

#include "pc/ascii.h"
#include "pc/error.h"

namespace vt3 {

std::vector<Note> parseMusic(const std::string& music, MusicState& state) {
    static constexpr int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    std::vector<Note> notes;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < music.size() && music[i] == ' ') ++i;
    };
    // The number after "o" or "l"; blanks may stand before and among digits.
    auto readNumber = [&](int low, int high) {
        skipBlanks();
        if (i >= music.size() || music[i] < '0' || music[i] > '9') illegalFunctionCall();
        long n = 0;
        while (i < music.size() && ((music[i] >= '0' && music[i] <= '9') || music[i] == ' ')) {
            if (music[i] != ' ') {
                n = n * 10 + (music[i] - '0');
                if (n > high) illegalFunctionCall();
            }
            ++i;
        }
        if (n < low) illegalFunctionCall();
        return static_cast<int>(n);
    };

    while (true) {
        skipBlanks();
        if (i >= music.size()) break;
        const char c = upperAscii(music[i++]);
        if (c >= 'A' && c <= 'G') {
            // "c" of octave 2 is 261.6256 Hz, so "a" of octave 2 is 440 Hz.
            const int semitone = semitones[c - 'A'] + 12 * (state.octave - 2);
            Note note;
            note.hz = 261.6255653005986 * std::pow(2.0, semitone / 12.0);
            // 120 quarter notes a minute: a whole note lasts 2 seconds.
            note.seconds = 2.0 / state.length;
            notes.push_back(note);
        } else if (c == 'O') {
            state.octave = readNumber(0, 6);
        } else if (c == 'L') {
            state.length = readNumber(1, 64);
        } else if (c == 'M') {
            skipBlanks();
            if (i >= music.size()) illegalFunctionCall();
            const char mode = upperAscii(music[i++]);
            if (mode == 'B')
                state.background = true;
            else if (mode == 'F')
                state.background = false;
            else
                illegalFunctionCall();
        } else {
            illegalFunctionCall();
        }
    }
    return notes;
}

}  // namespace vt3
