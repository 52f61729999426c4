// Drive C: as the game sees it: one directory, C:\VT3, made of the shipped
// game directory (read only) under the user directory (writable, read first).
// A level pack, when there is one, lies between the two.
// DOS paths are resolved here and never handed to the host as they stand.
// One file at a time is open, as file number 1.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vt3 {

struct DosName;

// A file the game opened for reading, as the drive found it.
struct FileRead {
    enum class Where { Game, User, Nowhere };
    Where where = Where::Nowhere;  // Game: the game directory or the level pack; Nowhere: not found
    std::string name;              // its 8.3 name in lower case, UTF-8: "speed.dat"
    std::string bytes;             // the file as it lies on the disk
    bool writtenHere = false;      // this drive wrote it (into the user directory)
};

class Drive {
public:
    Drive(std::filesystem::path gameDir, std::filesystem::path userDir);
    ~Drive();

    static constexpr const char* currentDirectory = "C:\\VT3";

    void openForReading(const std::string& dosPath);
    void openForWriting(const std::string& dosPath);
    std::string readLine();
    std::string readItem();
    double readNumber();
    void write(const std::string& bytes);
    bool atEndOfFile() const;
    // Closes the open file; a file open for writing replaces its old version
    // atomically (replaceHostFile: written beside it, flushed, renamed; its
    // seam HostFileFault fails the steps in tests). True when it did.
    bool closeAll();
    // "dir PATTERN > FILE" writes a listing in the MS-DOS layout; any other
    // command line is "Illegal function call". No shell is ever started.
    // FILE is the program's own scratch: it is kept on the drive in memory,
    // never on the disk, until the program writes that name itself.
    void runCommand(const std::string& commandLine);

    // Lays a level pack between the game directory and the user directory:
    // its level files 1.lev to 22.lev stand in place of the game directory's
    // (a level the pack lacks is missing), its tiles 1.gfx to 11.gfx over the
    // game directory's; no other file of the pack is seen.
    void setLevelPack(std::filesystem::path packDir);

    // Whether `name` is the name of a file in the game's directory as the
    // drive gives it: an 8.3 name in lower case, UTF-8 ("speed.dat"); never
    // a path, "." or "..".
    static bool isFileName(std::string_view name);

    // The largest file the drive reads; a larger one is refused.
    static constexpr std::size_t maxFileBytes = 1 << 20;

    // The host file a DOS path reads, or nullopt when there is none (a file
    // held in memory has none).
    std::optional<std::filesystem::path> findForReading(const std::string& dosPath) const;

    // Calls `watch` for every file opened for reading, found or not.
    void watchReads(std::function<void(const FileRead&)> watch) { watchReads_ = std::move(watch); }

    const std::filesystem::path& gameDir() const { return gameDir_; }
    const std::filesystem::path& userDir() const { return userDir_; }

private:
    struct OpenFile;
    // The host file of an 8.3 name: the user directory's, else the level
    // pack's, else the game directory's; nullopt when none has it.
    std::optional<std::filesystem::path> findInLayers(const DosName& name) const;
    // The host file that a write to a DOS path replaces: always in the user
    // directory, under the host name it has there already.
    std::filesystem::path writeTarget(const std::string& dosPath) const;
    // The open file, checked to be open for reading (or writing).
    OpenFile& openFile(bool writing) const;

    struct MemoryFile;

    std::filesystem::path gameDir_;
    std::filesystem::path userDir_;
    std::optional<std::filesystem::path> packDir_;
    std::unique_ptr<OpenFile> file_;
    std::map<std::string, MemoryFile> memoryFiles_;  // by the padded 8.3 name
    std::function<void(const FileRead&)> watchReads_;
    std::set<std::filesystem::path> written_;  // host files this drive wrote
};

}  // namespace vt3
