// The replay file: writing it, and checking it against the data it is run
// on (replay_reader.cpp reads it back).
#include "replay/replay.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>

#include "host/keys.h"
#include "pc/drive.h"
#include "pc/host_file.h"
#include "pc/pc_clock.h"
#include "replay/sha256.h"

namespace vt3 {

namespace {

// The time of day of a clock's count of timer ticks since midnight, HH:MM:SS.
std::string timeOfDay(std::int64_t clock) {
    // Whole seconds, with the fraction dropped: 4368239302 counts are 3661 seconds, or 01:01:01.
    // The hours are not wrapped at 24.
    const long long seconds = clock / PcClock::timerHz;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// Bytes as a quoted string: printable ASCII as it stands, the rest escaped.
std::string quotedBytes(std::string_view bytes) {
    std::string out = "\"";
    for (const char ch : bytes) {
        // Where char is signed, a byte such as 0xe9 would be negative and print as ffffffe9. As
        // unsigned it gives \xe9.
        const auto c = static_cast<unsigned char>(ch);
        // The quote and the backslash must be escaped, or the end of the string and the start of
        // an escape could not be told from the bytes themselves.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7f) {
            out += ch;
        } else {
            char hex[8];
            // Two digits for every byte, so the escape has a fixed length: byte 1 followed by the
            // character 2 becomes \x012.
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

// The order is that of the OPERATION STEP COUNT headings in the file. The messages of
// replayDifference use the same text, so a moment they name can be searched for in the replay.
std::string momentText(const PcMoment& at) {
    return std::to_string(at.serial) + " " + std::to_string(at.step) + " " +
           std::to_string(at.counts);
}

// How a run ended, as the file names it.
constexpr std::pair<RunEnd, std::string_view> runEndNames[] = {
    {RunEnd::Quit, "quit"},       {RunEnd::Error, "error"},       {RunEnd::Closed, "closed"},
    {RunEnd::Stopped, "stopped"}, {RunEnd::Diverged, "diverged"}, {RunEnd::Failed, "failed"},
};

}  // namespace

std::string replayEndName(RunEnd how) {
    for (const auto& [end, name] : runEndNames)
        if (end == how) return std::string(name);
    // Reached only by a value that the table does not hold. A new RunEnd needs a row there, or it
    // is written as "failed" and reads back as RunEnd::Failed.
    return "failed";
}

// Searches the same table as replayEndName, so each name in it leads back to its own value. The
// match is exact, case included.
std::optional<RunEnd> replayEndOfName(std::string_view name) {
    for (const auto& [end, known] : runEndNames)
        if (known == name) return end;
    return std::nullopt;
}

// Ends every replay text, and can also be called alone. The message is set off by a space only
// when there is one, so a plain quit gives "ended quit" with nothing after it.
std::string replayEndText(const ReplayEnd& end) {
    std::string text = "end " + momentText(end.at) + "\n";
    text +=
        "ended " + replayEndName(end.how) + (end.message.empty() ? "" : " " + end.message) + "\n";
    text += "state " + end.state + "\n";
    text += "screen " + end.screen + "\n";
    text += "tones " + end.tones + "\n";
    return text;
}

std::string replayText(const Replay& replay) {
    std::string text = std::string(replayMagic) + " " + std::to_string(replayVersion) + "\n";
    text += "# One run of the game; docs/replay-format.md describes this file.\n";
    text += "program " + replay.program + "\n";
    text += "host " + replay.host + "\n";
    // Written only when practice is on; a run without it has no such line.
    if (replay.practice) text += "practice yes\n";
    // Piece by piece: GCC 12 warns wrongly about "literal" + std::string.
    text += "# started at ";
    text += timeOfDay(replay.clock);
    // The exact count, because the time in the line above has lost its fraction of a second.
    text += "\nclock " + std::to_string(static_cast<long long>(replay.clock)) + "\n";
    for (const ReplayFile& f : replay.files) {
        // A data file is named by digest alone, so it must be at hand when the replay is run. A
        // home file is held whole, which lets makeReplayHome put it back.
        switch (f.kind) {
            case ReplayFile::Kind::Data: text += "data " + f.name + " " + f.digest + "\n"; break;
            case ReplayFile::Kind::Home:
                text += "home " + f.name + " " + quotedBytes(f.bytes) + "\n";
                break;
            case ReplayFile::Kind::Missing: text += "missing " + f.name + "\n"; break;
        }
    }
    text += "# key OPERATION STEP COUNT KEY SCREEN TONES\n";
    for (const ReplayKey& k : replay.keys) {
        text += "key " + momentText(k.at) + " " + nameOfKey(k.key) + " " + k.screenCheck + " " +
                k.tonesCheck + "\n";
    }
    // The heading appears only if aids were used, unlike the one for keys, which is written even
    // when no key follows.
    if (!replay.aids.empty()) text += "# aid OPERATION STEP COUNT AID\n";
    for (const ReplayAid& a : replay.aids) text += "aid " + momentText(a.at) + " " + a.name + "\n";
    return text + replayEndText(replay.end);
}

bool isAidName(std::string_view name) {
    if (name == "restart" || name == "undo" || name == "hint") return true;
    // On a view, substr cuts short without failing when the name has fewer than six characters, so
    // "lev" simply compares unequal.
    if (name.substr(0, 6) != "level ") return false;
    int level = 0;
    const char* from = name.data() + 6;
    const char* to = name.data() + name.size();
    const auto [end, error] = std::from_chars(from, to, level);
    // The order matters: *from may be read only once the number is known not to be empty. The rest
    // allows one spelling for each level: "level 7" passes, while "level 07" fails on the zero,
    // "level 7x" because end stops before the x, and "level 23" on the range.
    return from != to && *from != '0' && error == std::errc() && end == to && level >= 1 &&
           level <= 22;
}

std::string replayPracticeText(const Replay& replay) {
    // Without practice the answer is "no" and the aids are not looked at.
    if (!replay.practice) return "practice: no\n";
    int restarts = 0, undos = 0, hints = 0, levels = 0;
    for (const ReplayAid& a : replay.aids) {
        if (a.name == "restart") ++restarts;
        if (a.name == "undo") ++undos;
        if (a.name == "hint") ++hints;
        // Asks whether the name begins with "level ", as rfind from position 0 can match nowhere
        // else. Selections of different levels share one count.
        if (a.name.rfind("level ", 0) == 0) ++levels;
    }
    return "practice: yes\naids: restarts " + std::to_string(restarts) + ", undos " +
           std::to_string(undos) + ", hints " + std::to_string(hints) + ", level selects " +
           std::to_string(levels) + "\n";
}
Replay readReplay(const std::filesystem::path& path) {
    std::string text;
    try {
        // The size limit is given to the read itself, so it holds before any parsing starts.
        text = readHostFile(path, maxReplayBytes);
    } catch (const HostFileError& e) {
        throw ReplayError("cannot read the replay " + path.string() + ": " + e.what());
    }
    // Apart from the read above, whose errors already name the path. Here the path is put before
    // the parser's own message, joined by a comma.
    try {
        return parseReplay(text);
    } catch (const ReplayError& e) {
        throw ReplayError(path.string() + ", " + e.what());
    }
}

void writeReplay(const std::filesystem::path& path, const Replay& replay) {
    try {
        replaceHostFile(path, replayText(replay));
    } catch (const HostFileError& e) {
        // A plain runtime_error and not a ReplayError, so a handler for ReplayError alone does not
        // catch it.
        throw std::runtime_error("cannot write the replay " + path.string() + ": " + e.what());
    }
}

std::optional<std::string> replayTargetProblem(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    // The checks run from the name outward to the folder and then to what stands at the path, and
    // the first problem found is the one returned.
    if (path.empty()) return "no file name";
    if (!path.has_filename() || path.filename() == "." || path.filename() == "..")
        return "it names a directory";
    // The temporary file beside it has the longest name: ".NAME.0123456789abcdef.writing".
    constexpr std::size_t besideName = 26;
    // The 26 are the two dots, the 16 digits and ".writing" around the name. With a NAME_MAX of
    // 255, a name of 229 bytes still fits and one of 230 does not.
    if (path.filename().string().size() + besideName > NAME_MAX) return "its name is too long";
    std::error_code error;
    // Made absolute so that a bare file name has a parent folder to check; its own parent_path
    // would be empty.
    const fs::path absolute = fs::absolute(path, error);
    if (error) return error.message();
    // Here >= and not >, because PATH_MAX also counts the null byte at the end.
    if (absolute.string().size() + besideName >= PATH_MAX) return "its path is too long";
    const fs::path folder = absolute.parent_path();
    if (!fs::is_directory(folder, error)) return "no directory " + folder.string();
    // To create a file in a folder takes the right to search it as well as the right to write into
    // it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write into " + folder.string() + ": " + std::strerror(errno);
    if (std::string reason; !replaceableHostFile(path, &reason)) return reason;
    return std::nullopt;
}

void checkReplayData(const Replay& replay, const std::filesystem::path& dataDir,
                     const std::optional<std::filesystem::path>& levelPack) {
    // A drive over the data alone finds files as the game does.
    const std::filesystem::path nowhere = dataDir / "\x01no home\x01";
    // The home directory given is a name that nobody is likely to have, so that a file of the
    // user's own does not turn up in place of the one in the data.
    Drive drive(dataDir, nowhere);
    // Must come before the searches below, which should see the pack's files as the run did.
    if (levelPack) drive.setLevelPack(*levelPack);
    for (const ReplayFile& f : replay.files) {
        // The replay carries these bytes itself, so there is nothing in the data to compare them
        // with.
        if (f.kind == ReplayFile::Kind::Home) continue;
        const auto found = drive.findForReading(f.name);
        if (f.kind == ReplayFile::Kind::Missing) {
            // Absence is part of what the run depended on: a file that is there now would be read
            // where the recorded run found none.
            if (found) {
                throw ReplayError("the replay was made on other data: " + f.name +
                                  " was not there, but " + found->string() + " is");
            }
            continue;
        }
        if (!found) {
            throw ReplayError("the replay was made on other data: " + f.name + " is missing from " +
                              dataDir.string());
        }
        std::string bytes;
        try {
            bytes = readHostFile(*found, Drive::maxFileBytes);
        } catch (const HostFileError& e) {
            throw ReplayError("cannot read " + found->string() + ": " + e.what());
        }
        // Compares contents only. The same file found in another place, for instance in a level
        // pack instead of the data directory, passes.
        if (sha256Hex(bytes) != f.digest) {
            throw ReplayError("the replay was made on other data: " + f.name + " differs (" +
                              found->string() + ")");
        }
    }
}

// Files are written in the order of the list, and the first failure throws, leaving those before
// it in place. Only home files are written; data files stay where checkReplayData finds them.
void makeReplayHome(const Replay& replay, const std::filesystem::path& homeDir) {
    for (const ReplayFile& f : replay.files) {
        if (f.kind != ReplayFile::Kind::Home) continue;
        const std::filesystem::path path = homeDir / f.name;
        try {
            replaceHostFile(path, f.bytes);
        } catch (const HostFileError& e) {
            throw ReplayError("cannot write " + path.string() + ": " + e.what());
        }
    }
}

// Compares in the order keys, aids, end, files and returns at the first difference, so the message
// names the earliest key that parted and not what followed from it. The line numbers all come from
// the recording, the one a reader can open.
std::optional<std::string> replayDifference(const Replay& recorded, const Replay& replayed) {
    const auto where = [](int line) { return "line " + std::to_string(line) + ": "; };
    for (std::size_t i = 0; i < recorded.keys.size(); ++i) {
        const ReplayKey& want = recorded.keys[i];
        // Must be tested before replayed.keys[i] is read, as the replay may have stopped early.
        if (i >= replayed.keys.size()) {
            return where(want.line) + "the replay never gave this key (" + nameOfKey(want.key) +
                   " at " + momentText(want.at) + ")";
        }
        const ReplayKey& got = replayed.keys[i];
        // The key and its moment come before the digests. If these agree and the screen does not,
        // the place to look is the stretch since the key before, whose checks agreed.
        if (got.at != want.at || got.key != want.key) {
            return where(want.line) + "the key " + nameOfKey(want.key) + " was taken at " +
                   momentText(want.at) + " when recorded, at " + momentText(got.at) +
                   " in the replay";
        }
        if (got.screenCheck != want.screenCheck) {
            return where(want.line) + "the screen differs when this key comes (" +
                   want.screenCheck + " recorded, " + got.screenCheck + " replayed)";
        }
        // The digest covers the sounds up to this key, so one wrong tone shows at the next key
        // even if the screen is the same.
        if (got.tonesCheck != want.tonesCheck) {
            return where(want.line) + "the sounds so far differ when this key comes (" +
                   want.tonesCheck + " recorded, " + got.tonesCheck + " replayed)";
        }
    }
    const auto aidAt = [](const ReplayAid& aid) { return aid.name + " at " + momentText(aid.at); };
    for (std::size_t i = 0; i < recorded.aids.size(); ++i) {
        const ReplayAid& want = recorded.aids[i];
        if (i >= replayed.aids.size())
            return where(want.line) + "the replay never used this aid (" + aidAt(want) + ")";
        const ReplayAid& got = replayed.aids[i];
        if (got.at != want.at || got.name != want.name) {
            return where(want.line) + "the aid " + aidAt(want) + " when recorded was " +
                   aidAt(got) + " in the replay";
        }
    }
    // The loop above ends with the recorded aids, so extra ones show only in the sizes. The
    // recording has no line for them, and the message points to its end line and names the first
    // extra aid.
    if (replayed.aids.size() > recorded.aids.size()) {
        return where(recorded.end.line) + "the replay used an aid the recording does not have (" +
               aidAt(replayed.aids[recorded.aids.size()]) + ")";
    }
    const ReplayEnd& a = recorded.end;
    const ReplayEnd& b = replayed.end;
    const std::string at = where(a.line) + "at the end, ";
    // Comes before the general comparison because a diverged replay carries its own account of
    // what happened. It counts as a difference whatever the recording's end was.
    if (b.how == RunEnd::Diverged)
        return at + "the replay did not follow the recording: " + b.message;
    if (a.how != b.how || a.message != b.message) {
        const auto ended = [](const ReplayEnd& e) {
            return replayEndName(e.how) + (e.message.empty() ? "" : " (" + e.message + ")");
        };
        return at + "the recording ended by " + ended(a) + ", the replay by " + ended(b);
    }
    // The same kind of end can come at another moment, so the moment is compared apart from it.
    if (a.at != b.at) {
        return at + "the recording ended at " + momentText(a.at) + ", the replay at " +
               momentText(b.at);
    }
    if (a.state != b.state) {
        return at + "the recording ended with " + a.state + ", the replay with " + b.state;
    }
    if (a.screen != b.screen) return at + "the last screen differs";
    if (a.tones != b.tones) return at + "the sounds differ";
    // The files the replay read are the ones the recording lists, each as
    // it lists it: no file line may be left out or changed.
    for (std::size_t i = 0; i < recorded.files.size(); ++i) {
        const ReplayFile& want = recorded.files[i];
        if (i >= replayed.files.size())
            return where(want.line) + "the replay never read " + want.name;
        const ReplayFile& got = replayed.files[i];
        // Kind, digest and bytes are all compared, as a data file is told by its digest and a home
        // file by its bytes. The place in the list counts too: the same files read in another
        // order differ.
        if (got.name != want.name || got.kind != want.kind || got.digest != want.digest ||
            got.bytes != want.bytes) {
            // With equal names the text reads "the replay read X where the recording lists X
            // otherwise", meaning that the kind or the contents differ.
            return where(want.line) + "the replay read " + got.name +
                   " where the recording lists " + want.name +
                   (got.name == want.name ? " otherwise" : "");
        }
    }
    if (replayed.files.size() > recorded.files.size()) {
        return where(recorded.end.line) + "the replay read " +
               replayed.files[recorded.files.size()].name + ", which the recording does not list";
    }
    return std::nullopt;
}

// Sorts the level and picture files by origin and writes a "proved" line for each origin that
// occurs, so a run on mixed files gets several. It compares no digests itself; that is the work of
// checkReplayData.
std::string replayProofText(const Replay& replay, const std::filesystem::path& dataDir,
                            const std::optional<std::filesystem::path>& levelPack) {
    namespace fs = std::filesystem;
    // Where each level and picture came from, found as the data check finds it.
    Drive drive(dataDir, dataDir / "\x01no home\x01");
    if (levelPack) drive.setLevelPack(*levelPack);
    bool shipped = false;
    std::string packLines, ownFiles;
    for (const ReplayFile& f : replay.files) {
        const std::string ext = fs::path(f.name).extension().string();
        // Other files say nothing about levels or pictures. The comparison is exact, which suits
        // names held in lower case.
        if (ext != ".lev" && ext != ".gfx") continue;
        if (f.kind == ReplayFile::Kind::Home) {
            ownFiles += " " + f.name;
            continue;
        }
        // A missing file gave the run nothing to play on.
        if (f.kind != ReplayFile::Kind::Data) continue;
        const auto found = drive.findForReading(f.name);
        std::error_code error;
        // Asks whether both paths lead to the same directory, however they are spelled. With the
        // error code passed, a failed comparison does not throw but gives false.
        if (found && levelPack && fs::equivalent(found->parent_path(), *levelPack, error))
            packLines += f.name + " " + f.digest + "\n";
        else
            shipped = true;
    }
    std::string text;
    if (shipped)
        text += "proved: played on levels and pictures of the data in " + dataDir.string() + "\n";
    if (!packLines.empty()) {
        // One digest stands for the files read from the pack: it is taken over their "name digest"
        // lines in the order of the replay, so unused files of the pack do not change it. These
        // lines exist only if a pack was given, so levelPack can be dereferenced here.
        text += "proved: played on levels and pictures of the level pack " + levelPack->string() +
                ", digest " + sha256Hex(packLines) + "\n";
    }
    if (!ownFiles.empty())
        text += "proved: played on levels and pictures of the replay's own:" + ownFiles + "\n";
    text += "proved: started at ";
    text += timeOfDay(replay.clock);
    text += " (clock " + std::to_string(static_cast<long long>(replay.clock)) + ")\n";
    // Both strings are copied from the replay's own header lines, and nothing in the run is
    // compared with them.
    text += "not proved: host " + replay.host + " and program " + replay.program +
            " are what the file says\n";
    return text;
}

}  // namespace vt3
