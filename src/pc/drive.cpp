// Drive C: of the emulated PC: the one sequential file, over the layers of
// C:\VT3 (drive_layers.h), with DOS paths resolved by dos_name.h, the "dir"
// command's listing kept in memory (dir_listing.h), and every file written
// replaced whole (host_file.h).
#include "pc/drive.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "pc/catches.h"
#include "pc/cp437.h"
#include "pc/dir_listing.h"
#include "pc/dos_name.h"
#include "pc/drive_layers.h"
#include "pc/error.h"
#include "pc/host_dir.h"
#include "pc/host_file.h"
#include "pc/numbers.h"

namespace vt3 {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* message, const fs::path& hostPath = {},
                       const std::string& reason = {}) {
    driveFailure(message, hostPath, reason);
}

}  // namespace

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

VT3_CATCHES Drive::~Drive() {
    try {
        closeAll();
    } catch (const RuntimeError&) {
        // Nothing can report it any more; the old file is still intact.
    }
}

fs::path Drive::writeTarget(const std::string& dosPath) const {
    const NamedFile f = resolveName(dosPath, "Path/File access error");
    if (f.where == DosDir::Root) fail("Path/File access error");  // the root is not ours to write
    // Replace the user's own file under the host name it already has.
    const auto existing = findIn(userDir_, f.name);
    return existing ? *existing : userDir_ / hostName(f.name);
}

bool Drive::isFileName(std::string_view name) {
    const std::optional<DosName> folded = foldName(utf8ToCp437(name), false);
    return folded && hostName(*folded) == name;
}

void Drive::setLevelPack(fs::path packDir) { packDir_ = std::move(packDir); }

VT3_CATCHES std::optional<fs::path> Drive::findForReading(const std::string& dosPath) const {
    try {
        return findInLayers(resolveFile(dosPath));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<fs::path> Drive::findInLayers(const DosName& name) const {
    return Layers{gameDir_, packDir_, userDir_}.find(name);
}

VT3_CATCHES void Drive::openForReading(const std::string& dosPath) {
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
        try {
            raw = readHostFile(*host, maxFileBytes);
        } catch (const HostFileError& e) {
            fail("Path/File access error", *host, e.what());
        }
        const bool fromUser = sameHostFile(host->parent_path(), userDir_);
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

VT3_CATCHES bool Drive::closeAll() {
    if (!file_) return false;
    std::unique_ptr<OpenFile> f = std::move(file_);
    if (!f->writing) return false;
    written_.insert(f->target);
    makeFolders(f->target.parent_path());
    try {
        replaceHostFile(f->target, f->data);
    } catch (const HostFileError& e) {
        fail("Path/File access error", f->target, e.what());
    }
    // The file on the disk is the one the name reads from now on.
    memoryFiles_.erase(f->memoryName);
    return true;
}

void Drive::runCommand(const std::string& commandLine) {
    const std::optional<DirCommand> command = parseDirCommand(commandLine);
    if (!command) illegalFunctionCall();
    const NamedFile target = resolveName(command->target, "Path/File access error");
    if (target.where == DosDir::Root) fail("Path/File access error");
    // The redirection's file exists, empty, before dir runs, as on DOS.
    MemoryFile& file = memoryFiles_[target.name.padded()];
    file.name = target.name;
    file.bytes.clear();
    file.modified = std::time(nullptr);
    std::vector<DirEntry> inMemory;
    for (const auto& [padded, memory] : memoryFiles_) {
        DirEntry e;
        e.name = memory.name;
        e.size = memory.bytes.size();
        e.modified = memory.modified;
        inMemory.push_back(e);
    }
    file.bytes = dirListing(command->pattern, Layers{gameDir_, packDir_, userDir_}, inMemory);
}

}  // namespace vt3
