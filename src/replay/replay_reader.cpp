// Reading a replay file back, with a clear message for any line that is not
// right.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <type_traits>

#include "host/keys.h"
#include "pc/drive.h"
#include "pc/pc_clock.h"
#include "replay/replay.h"

namespace vt3 {

namespace {

// The most counts of the timer a day holds: no run's moment is later.
constexpr std::int64_t countsInADay = PcClock::ticksPerDay * PcClock::countsPerTick;

// A word of the file as a message quotes it: in double quotes, what is not
// printable escaped, and at most a short excerpt of a long one.
std::string shown(std::string_view word) {
    // Only the first 40 bytes are quoted, but the full length is given: a word of 50 bytes ends in
    // "... (50 bytes), while one of exactly 40 is quoted whole.
    constexpr std::size_t most = 40;
    std::string out = "\"";
    for (const char ch : word.substr(0, most)) {
        // Plain char may be signed: a byte such as 0xe9 would then be negative, count as below
        // 0x20 and be escaped. Through unsigned char, bytes from 0x80 up go out unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    out += word.size() > most ? "\"... (" + std::to_string(word.size()) + " bytes)" : "\"";
    return out;
}

// The length must match exactly and letters must be lower case: with two digits asked for, "3f"
// passes, "3F" and "3f0" do not.
bool isHex(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// One line of the file being read, split into words.
class Line {
public:
    // `cutShort`: the file stops in this line, before its line end.
    Line(int number, std::string_view text, bool cutShort)
        : number_(number), text_(text), cutShort_(cutShort) {}

    // It never returns, so callers may go straight on to use a value they have just tested, and
    // functions that end in it need no return there.
    [[noreturn]] void fail(const std::string& why) const {
        throw ReplayError("line " + std::to_string(number_) + ": " + why +
                          (cutShort_ ? " (the file stops in this line: is it cut short?)" : ""));
    }
    int number() const { return number_; }
    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    // The view points into the file's text and is good only as long as that text is. `what` names
    // the missing part in the message: "key 12 3" fails with "it ends before its count".
    std::string_view word(const char* what) {
        skipBlanks();
        if (pos_ >= text_.size()) fail(std::string("it ends before its ") + what);
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t') ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // Blanks in front are dropped, those inside and at the end are kept. The position moves to the
    // end of the line, so nothing is left for a later done() to object to.
    std::string rest() {
        skipBlanks();
        std::string_view r = text_.substr(std::min(pos_, text_.size()));
        pos_ = text_.size();
        return std::string(r);
    }
    // from_chars stops at the first character that does not fit, so the whole word must have been
    // used: "12x" gives 12 but ends early and fails. A number too large for the type comes back as
    // an error. A minus sign is already an error for an unsigned type, but a signed one would take
    // "-5", hence the separate test.
    template <class Number>
    Number number(const char* what) {
        const std::string_view w = word(what);
        Number value{};
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        bool negative = false;
        if constexpr (std::is_signed_v<Number>) negative = value < 0;
        if (error != std::errc() || end != w.data() + w.size() || negative) {
            fail(std::string("its ") + what + " " + shown(w) + " is not a whole number");
        }
        return value;
    }
    std::string digest(const char* what, std::size_t digits) {
        const std::string_view w = word(what);
        if (!isHex(w, digits)) {
            fail(std::string("its ") + what + " " + shown(w) + " is not " + std::to_string(digits) +
                 " hexadecimal digits");
        }
        return std::string(w);
    }
    // Undoes the escapes and leaves the position just behind the closing quote; whatever follows
    // is for the caller to refuse with done(). A newline cannot stand here as itself, because it
    // would have split the line, so it has to come escaped.
    std::string quotedBytes(const char* what) {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '"')
            fail(std::string("its ") + what + " should be in double quotes");
        std::string out;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character of the line leaves the loop and fails for want of
            // a closing quote, instead of reading past the text.
            if (++pos_ >= text_.size()) break;
            switch (text_[pos_]) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'r': out += '\r'; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'x': {
                    // Exactly two hexadecimal digits must follow. The position is on the x, so the
                    // second digit is at pos_ + 2, which has to lie inside the line before
                    // from_chars may read it. In \x1g parsing stops after one digit and fails;
                    // \x1a gives 26, the position moves to the a, and the loop steps past it.
                    unsigned value = 0;
                    const char* from = text_.data() + pos_ + 1;
                    if (pos_ + 2 >= text_.size() ||
                        std::from_chars(from, from + 2, value, 16).ptr != from + 2) {
                        fail(std::string("its ") + what + " has a bad \\x escape");
                    }
                    out += static_cast<char>(value);
                    pos_ += 2;
                    break;
                }
                default: fail(std::string("its ") + what + " has an unknown escape");
            }
        }
        fail(std::string("its ") + what + " has no closing quote");
    }
    // The rest of the line as text (a name, a message): it must read back
    // as itself once written, so it holds no control character.
    std::string text(const char* what) {
        // An empty value passes, so a caller that needs one must test for it. A tab inside the
        // value is refused as a control character, though between words it counts as a blank.
        std::string value = rest();
        for (const char ch : value) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02x", c);
                fail(std::string("its ") + what + " holds a control character (byte " + hex + ")");
            }
        }
        return value;
    }
    // Blanks at the end of a line are allowed, since atEnd() skips them before it looks.
    void done() {
        if (!atEnd()) fail("it has more than it should: " + shown(rest()));
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    int number_;
    std::string_view text_;
    bool cutShort_;
    std::size_t pos_ = 0;
};

// The order is fixed: operation, step, count. A count of exactly one day still passes; a negative
// one has already been refused by number().
PcMoment readMoment(Line& line) {
    PcMoment at;
    at.serial = line.number<unsigned long long>("operation");
    at.step = line.number<unsigned long long>("step");
    at.counts = line.number<std::int64_t>("count");
    if (at.counts > countsInADay) {
        line.fail("its count " + std::to_string(at.counts) + " is past a day of the timer (" +
                  std::to_string(countsInADay) + " counts)");
    }
    return at;
}

}  // namespace

// One pass over the lines fills the replay and checks each line against those before it. What can
// be judged only with the whole file read, such as missing lines or keys and aids later than the
// end, is checked after the loop. The first fault throws ReplayError, so the caller gets a
// complete replay or none.
Replay parseReplay(std::string_view text) {
    Replay replay;
    bool haveProgram = false, haveHost = false, haveClock = false, havePractice = false;
    // 0 means that no end line has been read yet; line numbers start at 1, so the two cannot be
    // confused.
    int endLine = 0;
    std::map<std::string, int> endParts;  // the end block's lines seen, and where
    std::map<std::string, int> fileLines;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t stop = text.find('\n', pos);
        if (stop == std::string_view::npos) stop = text.size();
        std::string_view raw = text.substr(pos, stop - pos);
        // True only when no newline was found. Such a line is still read as usual, and is accepted
        // if complete; the flag just adds a hint to a failure message.
        const bool cutShort = stop == text.size();
        // After a final newline this equals the size of the text, so no extra empty line is read.
        // Without one it is the size plus 1, which ends the loop too.
        pos = stop + 1;
        ++number;
        // Lets files with CR LF line ends be read: a CR is not a blank here, so done() would take
        // it for something extra on the line.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line(number, raw, cutShort);
        // The first line is dealt with before blank lines and comments are skipped, so neither may
        // stand above it.
        if (number == 1) {
            if (line.atEnd() || line.word("name") != replayMagic) {
                line.fail(std::string("this is not a replay: its first line should be \"") +
                          std::string(replayMagic) + " " + std::to_string(replayVersion) + "\"");
            }
            const int version = line.number<int>("version");
            if (version != replayVersion) {
                line.fail("the replay is of version " + std::to_string(version) +
                          " of the format; this vt3 reads version " +
                          std::to_string(replayVersion));
            }
            line.done();
            continue;
        }
        // atEnd() must be asked first: on a blank line find_first_not_of finds nothing, and its
        // result would be no valid index. Skipped lines still count in `number`, so messages match
        // the file.
        if (line.atEnd() || raw[raw.find_first_not_of(" \t")] == '#') continue;
        const std::string word(line.word("kind"));
        // A second end line is refused here as well, so the end's moment is set only once.
        if (endLine && word != "ended" && word != "state" && word != "screen" && word != "tones") {
            line.fail(shown(word) + " after the end (line " + std::to_string(endLine) +
                      "): only ended, state, screen and tones belong there");
        }
        if (word == "program" || word == "host") {
            bool& have = word == "program" ? haveProgram : haveHost;
            if (have) line.fail("a second " + word + " line");
            have = true;
            std::string value = line.text(word.c_str());
            if (value.empty()) line.fail("it names no " + word);
            (word == "program" ? replay.program : replay.host) = std::move(value);
        } else if (word == "practice") {
            if (havePractice) line.fail("a second practice line");
            havePractice = true;
            if (!replay.aids.empty()) line.fail("the practice line comes before the aids");
            const std::string_view value = line.word("yes or no");
            if (value != "yes" && value != "no")
                line.fail("practice is \"yes\" or \"no\", not \"" + std::string(value) + "\"");
            replay.practice = value == "yes";
            line.done();
        } else if (word == "aid") {
            // What has been read so far decides: a practice line further down cannot allow an aid
            // above it.
            if (!replay.practice) line.fail("an aid in a replay made without practice");
            ReplayAid a;
            a.line = number;
            a.at = readMoment(line);
            a.name = line.rest();
            if (!isAidName(a.name)) line.fail("\"" + a.name + "\" is not an aid");
            // Aids at the same moment are allowed and keep the order of the file.
            if (!replay.aids.empty() && a.at < replay.aids.back().at) {
                line.fail("this aid comes before the one on line " +
                          std::to_string(replay.aids.back().line));
            }
            replay.aids.push_back(std::move(a));
        } else if (word == "clock") {
            if (haveClock) line.fail("a second clock line");
            haveClock = true;
            replay.clock = line.number<std::int64_t>("count");
            // The clock is a time of day, so a full day's counts are already too many, unlike a
            // moment's count, which may equal a day.
            if (replay.clock >= PcClock::ticksPerDay * PcClock::countsPerTick) {
                line.fail("the clock is past midnight");
            }
            line.done();
        } else if (word == "data" || word == "home" || word == "missing") {
            if (!replay.keys.empty()) line.fail("files come before the keys");
            // Tested before the file is added, so exactly maxReplayFiles are accepted and the next
            // one fails.
            if (replay.files.size() == maxReplayFiles) {
                line.fail("more files than a run reads (at most " + std::to_string(maxReplayFiles) +
                          ")");
            }
            ReplayFile f;
            f.line = number;
            f.name = std::string(line.word("file name"));
            if (!Drive::isFileName(f.name)) {
                line.fail(shown(f.name) + " is not the name of a file of the game's directory");
            }
            // The three kinds carry different things: data only a digest of the contents, home the
            // contents themselves, missing neither, so that done() refuses anything after its
            // name.
            if (word == "data") {
                f.kind = ReplayFile::Kind::Data;
                f.digest = line.digest("digest", 64);
            } else if (word == "home") {
                f.kind = ReplayFile::Kind::Home;
                f.bytes = line.quotedBytes("contents");
                // The limit applies to the bytes after the escapes are undone: \x1a takes four
                // characters in the file but counts as one.
                if (f.bytes.size() > Drive::maxFileBytes) {
                    line.fail("its contents are larger than any file the game reads (" +
                              std::to_string(Drive::maxFileBytes) + " bytes)");
                }
            } else {
                f.kind = ReplayFile::Kind::Missing;
            }
            line.done();
            // emplace leaves an existing entry alone, so `at` still gives the first line with this
            // name. The map is shared by all three kinds: a file cannot be both data and missing,
            // for example.
            if (const auto [at, added] = fileLines.emplace(f.name, number); !added) {
                line.fail(f.name + " is already on line " + std::to_string(at->second));
            }
            replay.files.push_back(std::move(f));
        } else if (word == "key") {
            ReplayKey k;
            k.line = number;
            k.at = readMoment(line);
            const std::string_view name = line.word("key");
            k.key = keyOfName(name);
            if (k.key.empty()) line.fail(shown(name) + " is not a key");
            k.screenCheck = line.digest("screen check", 8);
            k.tonesCheck = line.digest("tones check", 8);
            line.done();
            if (!replay.keys.empty()) {
                const ReplayKey& last = replay.keys.back();
                // Equal moments pass, as several keys may be taken in one poll. The count is also
                // compared by itself, so the timer cannot run backwards between operations: a key
                // of operation 6 at count 850 is refused after one of operation 5 at count 900.
                // ReplayHost relies on this order, as it looks only at the next key in the list.
                if (k.at < last.at || k.at.counts < last.at.counts) {
                    line.fail("this key comes before the one on line " + std::to_string(last.line));
                }
            }
            replay.keys.push_back(std::move(k));
        } else if (word == "end") {
            endLine = number;
            replay.end.line = number;
            replay.end.at = readMoment(line);
            line.done();
        } else if (word == "ended" || word == "state" || word == "screen" || word == "tones") {
            if (!endLine) line.fail("\"" + word + "\" before the end line");
            if (const auto [at, added] = endParts.emplace(word, number); !added) {
                line.fail("a second " + word + " line");
            }
            if (word == "ended") {
                const std::string_view how = line.word("way of ending");
                const std::optional<RunEnd> end = replayEndOfName(how);
                if (!end) line.fail(shown(how) + " is not a way a run ends");
                replay.end.how = *end;
                // The message may be empty, unlike a program or host name, but its line must be
                // there.
                replay.end.message = line.text("message");
            } else if (word == "state") {
                replay.end.state = line.text("state");
            } else {
                (word == "screen" ? replay.end.screen : replay.end.tones) =
                    line.digest("digest", 64);
                line.done();
            }
        } else {
            line.fail(shown(word) + " is not a line of a replay");
        }
    }
    if (number == 0) throw ReplayError("line 1: the file is empty");
    // A line that is missing has no number of its own, so these messages name the last line read.
    const std::string last = "after line " + std::to_string(number);
    if (!haveClock) throw ReplayError(last + ": the replay has no clock line");
    if (!haveProgram) throw ReplayError(last + ": the replay has no program line");
    if (!haveHost) throw ReplayError(last + ": the replay has no host line");
    if (!endLine) {
        throw ReplayError(last + ": the replay stops without its end (is it cut short?)");
    }
    for (const char* part : {"ended", "state", "screen", "tones"}) {
        if (!endParts.count(part)) {
            throw ReplayError(last + ": the end (line " + std::to_string(endLine) + ") has no " +
                              part + " line (is it cut short?)");
        }
    }
    // Both the moment and the count must lie within the end, the same two limits that
    // ReplayHost::follow holds the game to; a later key could not be handed over before the run is
    // stopped. A key at the end's own moment passes, which the recorder needs: finish() moves the
    // end up to the last key if that is later.
    for (const ReplayKey& k : replay.keys) {
        if (replay.end.at < k.at || k.at.counts > replay.end.at.counts) {
            throw ReplayError("line " + std::to_string(k.line) +
                              ": this key comes after the end of the run (line " +
                              std::to_string(endLine) + ")");
        }
    }
    for (const ReplayAid& a : replay.aids) {
        if (replay.end.at < a.at) {
            throw ReplayError("line " + std::to_string(a.line) +
                              ": this aid comes after the end of the run (line " +
                              std::to_string(endLine) + ")");
        }
    }
    return replay;
}

}  // namespace vt3
