// Drive C: of the emulated PC: DOS path resolution onto the host layers of
// C:\VT3 (the game directory, a level pack, the user directory), the one
// sequential file, and the "dir" command's listing.
#include "pc/drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <system_error>
#include <vector>

#include "pc/ascii.h"
#include "pc/cp437.h"
#include "pc/error.h"
#include "pc/numbers.h"

namespace vt3 {

namespace fs = std::filesystem;

namespace {

// Host names are UTF-8, DOS names code page 437 bytes. nullopt when a host
// name is not UTF-8 or holds a character the code page lacks.
std::optional<std::string> hostNameToCp437(const std::string& text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const int code = unicodeToCp437(decodeUtf8(text, pos));
        if (code < 0) return std::nullopt;
        out += static_cast<char>(code);
    }
    return out;
}

}  // namespace

// --- DOS names ----------------------------------------------------------------
struct DosName {
    std::string name;  // at most 8 code page 437 bytes, a-z upper-cased
    std::string ext;   // at most 3
    std::string full() const { return ext.empty() ? name : name + "." + ext; }
    // The 11 characters of a directory entry: name and extension blank-padded.
    std::string padded() const {
        return name + std::string(8 - name.size(), ' ') + ext + std::string(3 - ext.size(), ' ');
    }
};

namespace {

bool refusedInName(unsigned char c, bool wildcards) {
    if (c < 32) return true;
    if (wildcards && (c == '*' || c == '?')) return false;
    static const std::string refused = " \"*+,/:;<=>?[\\]|";
    return refused.find(static_cast<char>(c)) != std::string::npos;
}

// Folds one path component to its 8.3 name. A DOS path's name is cut to 8
// and 3 characters as DOS does (`cut`); a host name must already fit.
std::optional<DosName> foldName(const std::string& raw, bool cut, bool wildcards = false) {
    const std::size_t dot = raw.find('.');
    DosName n;
    n.name = raw.substr(0, dot);
    if (dot != std::string::npos) n.ext = raw.substr(dot + 1);
    if (n.name.empty() || n.ext.find('.') != std::string::npos) return std::nullopt;
    if (dot != std::string::npos && n.ext.empty() && !cut) return std::nullopt;
    for (unsigned char c : raw) {
        if (c != '.' && refusedInName(c, wildcards)) return std::nullopt;
    }
    if (n.name.size() > 8 || n.ext.size() > 3) {
        if (!cut) return std::nullopt;
        n.name.resize(std::min<std::size_t>(n.name.size(), 8));
        n.ext.resize(std::min<std::size_t>(n.ext.size(), 3));
    }
    for (char& c : n.name) c = upperAscii(c);
    for (char& c : n.ext) c = upperAscii(c);
    return n;
}

[[noreturn]] void fail(const char* message, const fs::path& hostPath = {},
                       const std::string& reason = {}) {
    throw RuntimeError(message, hostPath.string(), reason);
}

// A host error as the user reads it ("Permission denied").
std::string reasonOf(int error) { return std::generic_category().message(error); }

enum class Where { Root, Vt3 };

struct Resolved {
    Where where = Where::Vt3;
    std::string leaf;  // the last component as given; empty for a directory
};

// Resolves the directory part of a DOS path. "." and ".." as the last
// component leave an empty leaf: the path names a directory.
Resolved resolvePath(const std::string& dosPath) {
    std::string path = dosPath;
    if (path.size() >= 2 && path[1] == ':') {
        if (upperAscii(path[0]) != 'C') fail("Path not found");
        path.erase(0, 2);
    }
    Resolved r;
    std::size_t start = 0;
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
        r.where = Where::Root;
        start = 1;
    }
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        const bool last = i + 1 == parts.size();
        if (p == ".") continue;
        if (p == "..") {
            if (r.where == Where::Root) fail("Path not found");
            r.where = Where::Root;
            continue;
        }
        if (last) {
            r.leaf = p;
            break;
        }
        if (p.empty()) fail("Path not found");
        const auto name = foldName(p, true);
        if (!name) fail("Bad file name");
        if (r.where == Where::Root && name->full() == "VT3")
            r.where = Where::Vt3;
        else
            fail("Path not found");
    }
    return r;
}

// A DOS path that names a file: where it stands and its 8.3 name. A path
// that names a directory fails with `directoryError`.
struct NamedFile {
    Where where = Where::Vt3;
    DosName name;
};

NamedFile resolveName(const std::string& dosPath, const char* directoryError) {
    const Resolved r = resolvePath(dosPath);
    if (r.leaf.empty()) fail(directoryError);
    const auto name = foldName(r.leaf, true);
    if (!name) fail("Bad file name");
    return {r.where, *name};
}

// A file that the game reads: its 8.3 name in C:\VT3.
DosName resolveFile(const std::string& dosPath) {
    const NamedFile f = resolveName(dosPath, "File not found");
    // The root holds only the directory VT3.
    if (f.where == Where::Root)
        fail(f.name.full() == "VT3" ? "Path/File access error" : "File not found");
    return f.name;
}

// The host name a DOS name gets when the game makes the file.
std::string hostName(const DosName& name) { return cp437ToUtf8(lowerAscii(name.full())); }

// "dir PATTERN > FILE", the one command line understood.
struct DirCommand {
    std::string pattern;
    std::string target;
};

// Blanks around the parts are free; nullopt for any other command line.
std::optional<DirCommand> parseCommand(const std::string& s) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    // The next word, up to a blank or one of `stops`.
    auto word = [&](const char* stops) {
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' &&
               std::string_view(stops).find(s[i]) == std::string_view::npos)
            ++i;
        return s.substr(start, i - start);
    };
    skipBlanks();
    if (s.size() < i + 3 || lowerAscii(s.substr(i, 3)) != "dir") return std::nullopt;
    i += 3;
    if (i >= s.size() || (s[i] != ' ' && s[i] != '\t')) return std::nullopt;
    skipBlanks();
    DirCommand command;
    command.pattern = word(">");
    if (command.pattern.empty() || command.pattern[0] == '/') return std::nullopt;
    skipBlanks();
    if (i >= s.size() || s[i] != '>') return std::nullopt;
    ++i;
    if (i < s.size() && s[i] == '>') return std::nullopt;
    skipBlanks();
    command.target = word("");
    skipBlanks();
    if (command.target.empty() || i != s.size()) return std::nullopt;
    return command;
}

// Calls visit(host path, DOS name) for every file of `dir` whose host name
// is a DOS name; other files are invisible on drive C:.
template <class Visit>
void forEachDosFile(const fs::path& dir, Visit visit) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const auto cp = hostNameToCp437(it->path().filename().string());
        if (!cp) continue;
        if (const auto folded = foldName(*cp, false)) visit(it->path(), *folded);
    }
}

// The host file of `dir` whose name folds to `name`; the first in host order
// when several do (speed.dat beside SPEED.DAT).
std::optional<fs::path> findIn(const fs::path& dir, const DosName& name) {
    std::optional<fs::path> best;
    forEachDosFile(dir, [&](const fs::path& host, const DosName& folded) {
        if (folded.full() != name.full()) return;
        if (!best || host.filename() < best->filename()) best = host;
    });
    return best;
}

// What a level pack may hold: the level files 1.LEV to 22.LEV and the tiles
// 1.GFX to 11.GFX, named as the game names them (no leading zero).
enum class PackFile { None, Level, Tile };

PackFile packFileOf(const DosName& n) {
    const std::string& digits = n.name;
    if (digits.empty() || digits.size() > 2 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return PackFile::None;
    }
    const int number = std::stoi(digits);
    if (n.ext == "LEV" && number <= 22) return PackFile::Level;
    if (n.ext == "GFX" && number <= 11) return PackFile::Tile;
    return PackFile::None;
}

// The three layers of C:\VT3, read from the top: the user directory, the
// level pack's level files and tiles, and the game directory, whose level
// files a pack hides.
enum class Layer { Game, Pack, User };

struct Layers {
    const fs::path& game;
    const std::optional<fs::path>& pack;
    const fs::path& user;

    // Whether a file of this name in that layer is seen on drive C:.
    bool shows(Layer layer, const DosName& name) const {
        switch (layer) {
            case Layer::Game: return !pack || packFileOf(name) != PackFile::Level;
            case Layer::Pack: return pack && packFileOf(name) != PackFile::None;
            case Layer::User: return true;
        }
        return false;
    }
    // From the bottom up.
    std::vector<std::pair<fs::path, Layer>> dirs() const {
        std::vector<std::pair<fs::path, Layer>> all = {{game, Layer::Game}};
        if (pack) all.emplace_back(*pack, Layer::Pack);
        all.emplace_back(user, Layer::User);
        return all;
    }
    std::optional<fs::path> find(const DosName& name) const {
        const auto all = dirs();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (!shows(it->second, name)) continue;
            if (auto p = findIn(it->first, name)) return p;
        }
        return std::nullopt;
    }
    // Where a missing file would have been, for the error report.
    fs::path missing(const DosName& name) const {
        const fs::path& dir = shows(Layer::Game, name) ? game : *pack;
        return dir / cp437ToUtf8(lowerAscii(name.full()));
    }
};

struct Entry {
    DosName name;
    bool directory = false;
    std::uintmax_t size = 0;
    std::time_t modified = 0;
};

// A file time as calendar time. A C++ library without file_clock::to_sys
// (the browser build's) gets it from the two clocks' distance right now.
template <class FileTime>
std::time_t calendarTime(FileTime t) {
    using namespace std::chrono;
    using Clock = typename FileTime::clock;
    if constexpr (requires { Clock::to_sys(t); }) {
        return system_clock::to_time_t(time_point_cast<system_clock::duration>(Clock::to_sys(t)));
    } else {
        const auto distance = duration_cast<system_clock::duration>(t - Clock::now());
        return system_clock::to_time_t(system_clock::now() + distance);
    }
}

std::time_t modifiedTime(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec) return 0;
    return calendarTime(t);
}

// The merged C:\VT3: each layer's files shadow those of the layers below.
std::map<std::string, Entry> mergedFiles(const Layers& layers) {
    std::map<std::string, Entry> files;
    for (const auto& [dir, which] : layers.dirs()) {
        std::map<std::string, fs::path> layer;  // first host name per DOS name
        forEachDosFile(dir, [&, which = which](const fs::path& host, const DosName& folded) {
            if (!layers.shows(which, folded)) return;
            auto [pos, added] = layer.emplace(folded.padded(), host);
            if (!added && host.filename() < pos->second.filename()) pos->second = host;
            Entry e;
            e.name = folded;
            std::error_code sizeError;
            e.size = fs::file_size(pos->second, sizeError);
            e.modified = modifiedTime(pos->second);
            files[folded.padded()] = e;
        });
    }
    return files;
}

// The 11-character template of a "dir" pattern: "*" fills its part with "?",
// and a pattern without an extension matches any (dir adds ".*").
std::optional<std::string> patternTemplate(const std::string& pattern) {
    const std::size_t dot = pattern.find('.');
    const std::string name = pattern.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "*" : pattern.substr(dot + 1);
    if (ext.find('.') != std::string::npos) return std::nullopt;
    for (unsigned char c : pattern) {
        if (c != '.' && refusedInName(c, true)) return std::nullopt;
    }
    auto fill = [](const std::string& part, std::size_t width) {
        std::string out;
        for (char c : part) {
            if (out.size() == width) break;
            if (c == '*') {
                out.resize(width, '?');
                break;
            }
            out += upperAscii(c);
        }
        out.resize(width, ' ');
        return out;
    };
    return fill(name, 8) + fill(ext, 3);
}

bool matches(const std::string& templ, const std::string& padded) {
    for (std::size_t i = 0; i < 11; ++i) {
        if (templ[i] != '?' && templ[i] != padded[i]) return false;
    }
    return true;
}

std::string entryLine(const Entry& e) {
    std::tm tm{};
    localtime_r(&e.modified, &tm);
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char line[80];
    const std::string padded = e.name.padded();
    if (e.directory) {
        std::snprintf(line, sizeof line, "%s %-3s <DIR>    ", padded.substr(0, 8).c_str(),
                      padded.substr(8).c_str());
    } else {
        std::snprintf(line, sizeof line, "%s %s%10llu", padded.substr(0, 8).c_str(),
                      padded.substr(8).c_str(), static_cast<unsigned long long>(e.size));
    }
    char when[40];
    std::snprintf(when, sizeof when, " %02d-%02d-%02d  %2d:%02d%c", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year % 100, hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
    return std::string(line) + when + "\r\n";
}

// A fixed amount, so that a listing reads the same on every machine.
constexpr unsigned long long bytesFree = 524288000;

// A name no one can guess for a file beside `target`: its leading dot keeps
// it out of drive C:.
fs::path temporaryBeside(const fs::path& target) {
    static std::random_device device;
    static std::mt19937_64 random(
        (std::uint64_t{device()} << 32) ^ device() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
    return target.parent_path() / ("." + target.filename().string() + suffix + ".writing");
}

}  // namespace

// Writes `bytes` to `target` so that the target is always either its old
// version or the new one: a new file beside it, flushed to disk, then renamed
// over the target. The new file is made here and now (never an existing file
// or a link someone planted), and the rename replaces a link at the target
// itself, so nothing is ever written through a link. A step that fails
// leaves the old target as it was and no new file beside it.
void Drive::replaceFile(const fs::path& target, const std::string& bytes) const {
    const auto failed = [&](int error) { fail("Path/File access error", target, reasonOf(error)); };
    // The test seam: the step fails as the host would have failed it.
    const auto fault = [&](Step step) { return faults_[static_cast<std::size_t>(step)]; };
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::path temp;
    int fd = -1;
    int error = fault(Step::Create);
    for (int attempt = 0; !error && fd < 0 && attempt < 16; ++attempt) {
        temp = temporaryBeside(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) error = errno;
    }
    if (fd < 0) failed(error ? error : EEXIST);
    for (std::size_t done = 0; !error && done < bytes.size();) {
        const ssize_t n =
            fault(Step::Write) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            error = fault(Step::Write) ? fault(Step::Write) : errno;
        else
            done += static_cast<std::size_t>(n);
    }
    if (!error && (fault(Step::Sync) || ::fsync(fd) != 0))
        error = fault(Step::Sync) ? fault(Step::Sync) : errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && (fault(Step::Rename) || ::rename(temp.c_str(), target.c_str()) != 0))
        error = fault(Step::Rename) ? fault(Step::Rename) : errno;
    if (error) {
        ::unlink(temp.c_str());
        failed(error);
    }
    // The rename itself reaches the disk with the directory.
    const int dirFd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void Drive::setFault(Step step, int error) { faults_[static_cast<std::size_t>(step)] = error; }

struct Drive::OpenFile {
    bool writing = false;
    std::string data;        // read: the whole file; write: the bytes so far
    std::size_t pos = 0;     // read position
    fs::path target;         // write: the user directory's file to replace
    std::string memoryName;  // write: the padded name of the memory file it replaces
};

struct Drive::MemoryFile {
    DosName name;
    std::string bytes;
    std::time_t modified = 0;
};

Drive::Drive(fs::path gameDir, fs::path userDir)
    : gameDir_(std::move(gameDir)), userDir_(std::move(userDir)) {}

Drive::~Drive() {
    try {
        closeAll();
    } catch (const RuntimeError&) {
        // Nothing can report it any more; the old file is still intact.
    }
}

fs::path Drive::writeTarget(const std::string& dosPath) const {
    const NamedFile f = resolveName(dosPath, "Path/File access error");
    if (f.where == Where::Root) fail("Path/File access error");  // the root is not ours to write
    // Replace the user's own file under the host name it already has.
    const auto existing = findIn(userDir_, f.name);
    return existing ? *existing : userDir_ / hostName(f.name);
}

bool Drive::isFileName(std::string_view name) {
    const std::optional<DosName> folded = foldName(utf8ToCp437(name), false);
    return folded && hostName(*folded) == name;
}

void Drive::setLevelPack(fs::path packDir) { packDir_ = std::move(packDir); }

std::optional<fs::path> Drive::findForReading(const std::string& dosPath) const {
    try {
        return findInLayers(resolveFile(dosPath));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<fs::path> Drive::findInLayers(const DosName& name) const {
    return Layers{gameDir_, packDir_, userDir_}.find(name);
}

void Drive::openForReading(const std::string& dosPath) {
    if (file_) fail("File already open");
    const DosName name = resolveFile(dosPath);
    std::string raw;
    FileRead read;
    read.name = hostName(name);
    if (const auto memory = memoryFiles_.find(name.padded()); memory != memoryFiles_.end()) {
        raw = memory->second.bytes;
        // The run made it itself, and a replay makes it again.
        read.where = FileRead::Where::User;
        read.writtenHere = true;
    } else {
        const Layers layers{gameDir_, packDir_, userDir_};
        const std::optional<fs::path> host = layers.find(name);
        if (!host) {
            if (watchReads_) watchReads_(read);
            fail("File not found", layers.missing(name));
        }
        std::ifstream in(*host, std::ios::binary);
        if (!in) fail("Path/File access error", *host, reasonOf(errno));
        // Read in pieces up to the limit, so that a huge file costs no memory.
        char piece[16384];
        while (in.read(piece, sizeof piece) || in.gcount() > 0) {
            raw.append(piece, static_cast<std::size_t>(in.gcount()));
            if (raw.size() > maxFileBytes) {
                fail("Path/File access error", *host,
                     "larger than " + std::to_string(maxFileBytes) + " bytes");
            }
        }
        if (in.bad()) fail("Path/File access error", *host, reasonOf(errno));
        std::error_code error;
        const bool fromUser = fs::equivalent(host->parent_path(), userDir_, error);
        read.where = fromUser ? FileRead::Where::User : FileRead::Where::Game;
        read.writtenHere = written_.count(*host) > 0;
    }
    if (watchReads_) {
        read.bytes = raw;
        watchReads_(read);
    }
    // Ctrl-Z ends a text file's data, as on DOS.
    const std::size_t eof = raw.find('\x1a');
    if (eof != std::string::npos) raw.resize(eof);
    // A lone LF (a file saved by a modern editor) is a line end like CR LF.
    auto f = std::make_unique<OpenFile>();
    f->data.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) f->data += '\r';
        f->data += raw[i];
    }
    file_ = std::move(f);
}

void Drive::openForWriting(const std::string& dosPath) {
    if (file_) fail("File already open");
    auto f = std::make_unique<OpenFile>();
    f->writing = true;
    f->target = writeTarget(dosPath);
    f->memoryName = resolveName(dosPath, "Path/File access error").name.padded();
    file_ = std::move(f);
}

Drive::OpenFile& Drive::openFile(bool writing) const {
    if (!file_) fail("Bad file name or number");
    if (file_->writing != writing) fail("Bad file mode");
    return *file_;
}

std::string Drive::readLine() {
    OpenFile& f = openFile(false);
    if (f.pos >= f.data.size()) fail("Input past end of file");
    const std::size_t cr = f.data.find('\r', f.pos);
    const std::size_t stop = cr == std::string::npos ? f.data.size() : cr;
    std::string line = f.data.substr(f.pos, stop - f.pos);
    f.pos = stop;
    if (f.pos < f.data.size()) {
        ++f.pos;  // the CR
        if (f.pos < f.data.size() && f.data[f.pos] == '\n') ++f.pos;
    }
    return line;
}

std::string Drive::readItem() {
    OpenFile& f = openFile(false);
    const std::string& d = f.data;
    while (f.pos < d.size() && (d[f.pos] == ' ' || d[f.pos] == '\t' || d[f.pos] == '\n')) ++f.pos;
    if (f.pos >= d.size()) fail("Input past end of file");
    auto consumeEnd = [&] {  // one comma or line end
        if (f.pos >= d.size()) return;
        if (d[f.pos] == ',') {
            ++f.pos;
        } else if (d[f.pos] == '\r') {
            ++f.pos;
            if (f.pos < d.size() && d[f.pos] == '\n') ++f.pos;
        }
    };
    std::string item;
    if (d[f.pos] == '"') {
        const std::size_t close = d.find('"', f.pos + 1);
        const std::size_t stop = close == std::string::npos ? d.size() : close;
        item = d.substr(f.pos + 1, stop - f.pos - 1);
        f.pos = stop == d.size() ? stop : stop + 1;
        // Whatever follows the closing quote up to the separator is dropped.
        while (f.pos < d.size() && d[f.pos] != ',' && d[f.pos] != '\r') ++f.pos;
        consumeEnd();
        return item;
    }
    const std::size_t stop = std::min(d.find(',', f.pos), d.find('\r', f.pos));
    const std::size_t end = stop == std::string::npos ? d.size() : stop;
    item = d.substr(f.pos, end - f.pos);
    f.pos = end;
    consumeEnd();
    while (!item.empty() && item.back() == ' ') item.pop_back();
    return item;
}

double Drive::readNumber() {
    OpenFile& f = openFile(false);
    const std::string& d = f.data;
    // A CR is not skipped: an empty line reads as 0.
    while (f.pos < d.size() && (d[f.pos] == ' ' || d[f.pos] == '\t' || d[f.pos] == '\n')) ++f.pos;
    if (f.pos >= d.size()) fail("Input past end of file");
    std::size_t end = f.pos;
    while (end < d.size() && d[end] != ' ' && d[end] != ',' && d[end] != '\r') ++end;
    const double value = textNumberOf(std::string_view(d).substr(f.pos, end - f.pos));
    f.pos = end;
    while (f.pos < d.size() && d[f.pos] == ' ') ++f.pos;
    if (f.pos < d.size() && d[f.pos] == ',') {
        ++f.pos;
    } else if (f.pos < d.size() && d[f.pos] == '\r') {
        ++f.pos;
        if (f.pos < d.size() && d[f.pos] == '\n') ++f.pos;
    }
    return value;
}

void Drive::write(const std::string& bytes) { openFile(true).data += bytes; }

bool Drive::atEndOfFile() const {
    const OpenFile& f = openFile(false);
    return f.pos >= f.data.size();
}

bool Drive::closeAll() {
    if (!file_) return false;
    std::unique_ptr<OpenFile> f = std::move(file_);
    if (!f->writing) return false;
    written_.insert(f->target);
    replaceFile(f->target, f->data);
    // The file on the disk is the one the name reads from now on.
    memoryFiles_.erase(f->memoryName);
    return true;
}

void Drive::runCommand(const std::string& commandLine) {
    const std::optional<DirCommand> command = parseCommand(commandLine);
    if (!command) illegalFunctionCall();
    const NamedFile target = resolveName(command->target, "Path/File access error");
    if (target.where == Where::Root) fail("Path/File access error");
    // The redirection's file exists, empty, before dir runs, as on DOS.
    MemoryFile& file = memoryFiles_[target.name.padded()];
    file.name = target.name;
    file.bytes.clear();
    file.modified = std::time(nullptr);
    file.bytes = listing(command->pattern);
}

std::string Drive::listing(const std::string& pattern) const {
    std::string out =
        "\r\n Volume in drive C has no label\r\n Volume Serial Number is 1994-0322\r\n";
    std::optional<Resolved> dir;
    try {
        dir = resolvePath(pattern);
    } catch (const RuntimeError&) {
    }
    std::optional<std::string> templ;
    if (dir) {
        std::string leaf = dir->leaf;
        // "dir C:\VT3" lists the directory, as "dir C:\VT3\*.*" does.
        if (dir->where == Where::Root) {
            const auto name = foldName(leaf, true);
            if (name && name->full() == "VT3") {
                dir->where = Where::Vt3;
                leaf.clear();
            }
        }
        templ = patternTemplate(leaf.empty() ? "*.*" : leaf);
    }
    if (!dir || !templ) return out + "\r\nFile not found\r\n";
    out +=
        dir->where == Where::Root ? " Directory of C:\\\r\n\r\n" : " Directory of C:\\VT3\r\n\r\n";

    const std::time_t dirTime = modifiedTime(gameDir_);
    std::vector<Entry> entries;
    auto directory = [&](const std::string& name) {
        Entry e;
        e.name.name = name;
        e.directory = true;
        e.modified = dirTime;
        return e;
    };
    if (dir->where == Where::Root) {
        entries.push_back(directory("VT3"));
    } else {
        entries.push_back(directory("."));
        entries.push_back(directory(".."));
        std::map<std::string, Entry> files = mergedFiles(Layers{gameDir_, packDir_, userDir_});
        for (const auto& [padded, memory] : memoryFiles_) {
            Entry& e = files[padded];
            e.name = memory.name;
            e.size = memory.bytes.size();
            e.modified = memory.modified;
        }
        for (auto& [padded, e] : files) entries.push_back(e);
    }
    std::string lines;
    int count = 0;
    unsigned long long bytes = 0;
    for (const Entry& e : entries) {
        if (!matches(*templ, e.name.padded())) continue;
        lines += entryLine(e);
        ++count;
        bytes += e.size;
    }
    if (count == 0) return out + "File not found\r\n";
    char totals[120];
    std::snprintf(totals, sizeof totals, "%9d file(s) %10llu bytes\r\n%28llu bytes free\r\n\r\n",
                  count, bytes, bytesFree);
    return out + lines + totals;
}

}  // namespace vt3
