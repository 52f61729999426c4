// A replay: one run of the game as a text file. It holds what the run
// depended on (the time of day at the start, the files the game read, every
// key with the moment the PC took it) and where the run ended, so that the
// run can be played again exactly and checked. docs/replay-format.md
// describes the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "pc/error.h"

namespace vt3 {

constexpr int replayVersion = 1;
// The first word of a replay file, before the version.
constexpr std::string_view replayMagic = "vt3-replay";

// A file the game read: from the game directory (its digest), from the
// user's directory (its bytes), or not found at all.
struct ReplayFile {
    enum class Kind { Data, Home, Missing };
    Kind kind = Kind::Data;
    std::string name;    // 8.3 name in lower case, UTF-8
    std::string digest;  // Data: SHA-256, hexadecimal
    std::string bytes;   // Home: the whole file
    int line = 0;        // where it stands in the file read
};

struct ReplayKey {
    PcMoment at;
    std::string key;          // as pollKey returns it
    std::string screenCheck;  // the first digits of the screen's and the
    std::string tonesCheck;   // sounds' digests when the key came
    int line = 0;
};

// A practice aid used (restart, undo, hint, level N), at the moment the PC
// stood at when it was used.
struct ReplayAid {
    PcMoment at;
    std::string name;
    int line = 0;
};

struct ReplayEnd {
    PcMoment at;
    RunEnd how = RunEnd::Quit;
    std::string message;  // error: the PC's message; diverged, failed: what happened
    std::string state;    // what the game says of itself: "level=3 lives=2"
    std::string screen;   // digest of the last screen
    std::string tones;    // digest of every sound of the run
    int line = 0;
};

struct Replay {
    std::string program;     // "vt3 1.0.0"
    std::string host;        // window, headless
    std::int64_t clock = 0;  // the time of day at the start, in timer counts since midnight
    std::vector<ReplayFile> files;
    std::vector<ReplayKey> keys;
    bool practice = false;  // the run had the practice aids on
    std::vector<ReplayAid> aids;
    ReplayEnd end;
};

// A replay file that cannot be used (exit status 2); what() names the line
// or the file that differs.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The most a replay holds: larger than any real recording (the whole game
// is about 20 KB), so that no file can make the program read or play for
// long. A file's contents in a replay are at most Drive::maxFileBytes.
constexpr std::size_t maxReplayBytes = std::size_t{4} << 20;
constexpr std::size_t maxReplayFiles = 100;

std::string replayText(const Replay& replay);
Replay parseReplay(std::string_view text);
// Reads and parses a file: a regular file of at most maxReplayBytes; a
// ReplayError names the file.
Replay readReplay(const std::filesystem::path& path);
// Writes the file so that it is either whole or not there (or its old
// version), as replaceHostFile does.
void writeReplay(const std::filesystem::path& path, const Replay& replay);
// Why a replay could not be written at `path` when the run is over, found
// out before it starts: no name, a folder that is not there or takes no
// file, a name too long for it, or something there that is no file (a
// directory, a FIFO, a device); nullopt when it can be written.
std::optional<std::string> replayTargetProblem(const std::filesystem::path& path);

// The replay can run on this data (and level pack, if any): every data file
// it read is there with the same digest, and every file it did not find is
// absent. Throws ReplayError naming the first file that differs.
void checkReplayData(const Replay& replay, const std::filesystem::path& dataDir,
                     const std::optional<std::filesystem::path>& levelPack = std::nullopt);
// Puts the files the run found in the user's directory into `homeDir`.
void makeReplayHome(const Replay& replay, const std::filesystem::path& homeDir);

// Where a run that replayed `recorded` parted from it, in words, or nullopt
// when the two runs agree.
std::optional<std::string> replayDifference(const Replay& recorded, const Replay& replayed);

// How a run ended, as the file names it ("quit", "error"...), and back;
// nullopt for a word that is none.
std::string replayEndName(RunEnd how);
std::optional<RunEnd> replayEndOfName(std::string_view name);

// What a verified replay proves, in lines "proved: ..." and "not proved:
// ...": on which levels and pictures the keys were played (the data
// directory's, a level pack's by the digest of those read from it, or the
// replay's own files, by name), and from which time of day; the host and
// the program it names are only what the file says. A person's play it
// never proves.
std::string replayProofText(const Replay& replay, const std::filesystem::path& dataDir,
                            const std::optional<std::filesystem::path>& levelPack);

// The lines that say where a run ended, as the file holds them.
std::string replayEndText(const ReplayEnd& end);

// Whether a name is one of an aid: restart, undo, hint, or level N.
bool isAidName(std::string_view name);
// What --verify says of practice: "practice: no", or "practice: yes" and a
// line with the count of each aid used.
std::string replayPracticeText(const Replay& replay);

}  // namespace vt3
