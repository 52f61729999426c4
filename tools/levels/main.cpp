// vt3-levels: the level designer's tool. Checks, solves and draws level
// files with the game's own level loader and ball rule.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host/png.h"
#include "level_check.h"
#include "pc/host_file.h"
#include "port/level_code.h"
#include "port/solver.h"
#include "run/data_dir.h"

namespace fs = std::filesystem;
using namespace vt3;
using namespace vt3::levels;

namespace {

// The text repeats limits that the code keeps elsewhere, such as themes 1 to 11 in render and
// codeOptions and the last level number in check and encode, so a change there needs a change here
// too.
const char* const usage =
    "Usage: vt3-levels [--data DIR] COMMAND ...\n"
    "The level designer's tool: reads levels exactly as the game does.\n"
    "\n"
    "  check [DIR]            check levels 1 to 22 (DIR/N.lev; default: the game's data);\n"
    "                         DIR may be a level pack, as vt3 --levels DIR plays it\n"
    "                         (its tiles 1.gfx to 11.gfx, if any, over the game's)\n"
    "  check FILE...          check the given .lev files\n"
    "  solve [--keys] FILE    print a shortest solution as arrow names (up down left\n"
    "                         right; these are the headless script's key names too,\n"
    "                         so --keys prints the same)\n"
    "  render FILE OUT.png [--theme N]\n"
    "                         draw the level as the game does, as a 320 x 200 PNG\n"
    "                         (theme default: the game's theme for a file N.lev, else 1)\n"
    "  encode [--theme N] [--title TEXT] [--unchecked] FILE|DIR\n"
    "                         print the level code of a level file (the board as the\n"
    "                         game reads it, the theme, a title of at most 40 printable\n"
    "                         ASCII characters) or of a level pack (DIR/1.lev to N.lev);\n"
    "                         it is what follows '#' in the level's link. A level that\n"
    "                         check finds broken or unsolvable is refused (status 1)\n"
    "                         unless --unchecked\n"
    "  decode CODE [OUT]      write the level of a code as a level file OUT (default:\n"
    "                         standard output), or a pack's levels into the folder OUT\n"
    "                         as 1.lev to N.lev; its theme and title go to standard\n"
    "                         error. A damaged code is refused (status 1)\n"
    "\n"
    "  --data DIR             where the sprites, screen.gfx and speed.dat are\n"
    "                         (default: the game's data directory)\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Cells are (column,row), counted from 0 at the top left as the game counts them.\n"
    "\n"
    "check prints one line per level, then the details of every level with\n"
    "problems, traps or dead ends. Exit status 1 when a level is broken or\n"
    "unsolvable. The columns:\n"
    "  moves    arrow presses of the shortest solution that springs no trap\n"
    "  resting  cells the ball can come to rest on without springing a trap,\n"
    "           the start included\n"
    "  traps    hidden traps the ball can spring\n"
    "  dead     dead ends: resting cells from which no moves reach a goal\n"
    "           without springing a trap (a one-way funnel shut behind the\n"
    "           ball, or a cell whose every way out springs a trap)\n"
    "  losing   moves from a cell with a way to a goal into a dead end: after\n"
    "           them the level is lost, or a life (the details name each)\n"
    "  presses  how hard the way is to find: the presses a random player needs\n"
    "           on average to reach a goal. Each press is one of the arrows that\n"
    "           does something from where the ball rests (moves it to another\n"
    "           cell, into a goal or onto a sprung trap), all equally likely; a\n"
    "           sprung trap or a move into a dead end puts the ball back on its\n"
    "           start cell. Computed exactly from the graph of resting cells, not\n"
    "           by playing. Many tempting wrong turns raise it; a long but\n"
    "           forced way does not.\n"
    "  problems short names of what is wrong (details below the table)\n";

// Ends the program with status 2, while the commands return 1 for a level or file that fails. It
// never returns, so callers go on without an else after it; std::exit does not unwind the stack,
// so their local objects are not destroyed.
[[noreturn]] void badUsage(const std::string& why) {
    std::cerr << "vt3-levels: " << why << "\nTry 'vt3-levels --help'.\n";
    std::exit(2);
}

// Both files must be there before a directory counts as a whole game. With the error_code
// overloads a path that cannot be examined gives false instead of an exception.
bool hasSprites(const fs::path& dir) {
    std::error_code error;
    return fs::exists(dir / "screen.gfx", error) && fs::exists(dir / "ball.gfx", error);
}

// Builds two lists that run side by side, levels and themes, then checks them all on one GamePc.
// Returns 1 when at least one report has problems, else 0.
int check(const std::vector<std::string>& args, const fs::path& spriteDir, bool spriteDirGiven) {
    std::vector<std::pair<std::string, fs::path>> levels;  // name, file
    std::vector<float> themes;
    fs::path sprites = spriteDir;
    std::optional<fs::path> pack;
    std::error_code error;
    // Only a lone directory is read as a set of numbered levels; with two or more arguments each
    // one is taken as a level file. The empty() test comes first so that args[0] is touched only
    // when it exists.
    if (args.size() <= 1 && (args.empty() || fs::is_directory(args[0], error))) {
        // With --data given, the sprites stay with that directory even when DIR has its own, and
        // DIR becomes the pack. With no argument the levels come from the sprite directory itself
        // and there is no pack.
        const fs::path dir = args.empty() ? spriteDir : fs::path(args[0]);
        // A directory of the whole game brings its own sprites; any other is a
        // level pack over the game's data, its tiles shown as the game shows
        // them with --levels.
        if (!spriteDirGiven && hasSprites(dir))
            sprites = dir;
        else if (!args.empty())
            pack = dir;
        // Each number is queued whether or not its file exists, so a gap in the directory still
        // reaches checkLevel and gets a report.
        for (int level = 1; level <= lastLevel; ++level) {
            levels.emplace_back(std::to_string(level), dir / (std::to_string(level) + ".lev"));
            themes.push_back(themeOfLevel(static_cast<float>(level)));
        }
    } else {
        for (const std::string& file : args) {
            levels.emplace_back(fs::path(file).filename().string(), file);
            // Here the theme comes from the file name, while the directory branch takes it from
            // the level number.
            themes.push_back(themeOfFile(file));
        }
    }

    // One PC serves all the levels, as the start-up loader has to run only once for any number of
    // loads.
    GamePc pc(sprites, pack);
    std::vector<LevelReport> reports;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        reports.push_back(checkLevel(pc, levels[i].first, levels[i].second, themes[i]));
    }
    // The whole table is printed before the exit status is worked out, so a bad level does not
    // hide the reports after it.
    printReports(std::cout, reports);
    for (const LevelReport& r : reports) {
        if (!r.ok()) return 1;
    }
    return 0;
}

// Prints the arrows alone on standard output and failures on standard error, so the output can be
// passed on to a script as it is.
int solveCommand(const std::vector<std::string>& args, const fs::path& spriteDir) {
    std::optional<fs::path> file;
    for (const std::string& a : args) {
        if (a == "--keys") continue;  // the key names are the arrow names
        if (file) badUsage("solve takes one FILE");
        file = a;
    }
    if (!file) badUsage("solve needs a FILE");
    GamePc pc(spriteDir);
    const LevelReport r = checkLevel(pc, file->filename().string(), *file, themeOfFile(*file));
    // The report's ok() is not asked here: a level with other problems still gets its solution
    // printed as long as one was found. When there is none, the problems are listed as the reason.
    if (!r.hasBall || !r.solution.solved) {
        std::cerr << "vt3-levels: " << file->string() << ": no solution";
        for (const std::string& p : r.problems) std::cerr << "\n  " << p;
        std::cerr << "\n";
        return 1;
    }
    std::cout << movesText(r.solution.moves) << "\n";
    return 0;
}

int render(const std::vector<std::string>& args, const fs::path& spriteDir) {
    std::vector<std::string> files;
    std::optional<float> theme;
    // Options and file names may come in any order; what is not --theme is collected as a file
    // name, and the count is checked after the loop.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--theme") {
            if (i + 1 >= args.size()) badUsage("--theme needs a number");
            const std::string value = args[++i];
            char* end = nullptr;
            // strtol stops at the first character that is not part of a number, so "7x" leaves end
            // at "x" and is refused. An empty value leaves end at the closing zero and needs its
            // own test, and a number too big for long comes back as the largest long and fails the
            // range test.
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || n < 1 || n > 11)
                badUsage("--theme wants 1 to 11, not '" + value + "'");
            theme = static_cast<float>(n);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) badUsage("render needs FILE and OUT.png");
    const fs::path file = files[0];
    std::error_code error;
    // Tested before the PC is built, so a mistyped name gets its answer without running the
    // start-up loader.
    if (!fs::is_regular_file(file, error)) {
        std::cerr << "vt3-levels: no file " << file.string() << "\n";
        return 1;
    }
    GamePc pc(spriteDir);
    // A theme given with --theme wins over the one that the file name implies.
    const GamePc::Loaded loaded = pc.load(file, theme.value_or(themeOfFile(file)));
    if (!loaded.ok) {
        std::cerr << "vt3-levels: the game cannot load " << file.string() << ": " << loaded.error
                  << "\n";
        return 1;
    }
    // screen() shows what the load has just drawn, so it must come after a load that succeeded.
    writePng(files[1], pc.screen());
    return 0;
}

// Reads --theme N and --title TEXT from `args` (removing them).
struct CodeOptions {
    // Empty when --theme was not given, which lets encode refuse the option for a pack and fall
    // back on the file name for a single level.
    std::optional<float> theme;
    std::string title;
    // Lets a level with problems through, but not one that failed to load.
    bool unchecked = false;
};

// Takes the options out of `args` and leaves the rest in order: --theme 3 a.lev gives theme 3 and
// leaves a.lev alone in `args`. When an option is repeated, the last one counts.
CodeOptions codeOptions(std::vector<std::string>& args) {
    CodeOptions o;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--theme" || args[i] == "--title") {
            if (i + 1 >= args.size()) badUsage(args[i] + " needs a value");
            // The word after the option is taken whatever it looks like, so a title may begin with
            // dashes. The step of i also keeps the loop from reading the value as a file name.
            const std::string value = args[++i];
            // i now stands on the value, so the option's name is one place back.
            if (args[i - 1] == "--title") {
                o.title = value;
                continue;
            }
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || n < 1 || n > 11)
                badUsage("--theme wants 1 to 11, not '" + value + "'");
            o.theme = static_cast<float>(n);
        } else if (args[i] == "--unchecked") {
            o.unchecked = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    // Done only after the loop, which still indexes the old `args`.
    args = rest;
    return o;
}

// Copies the board from the report, so the code holds the cells as the game read them and not the
// file's text. The report must be of a loaded level; encode makes sure of that by calling
// fitForCode first.
port::CodedLevel codedLevel(const LevelReport& r, float theme, const std::string& title) {
    port::CodedLevel level;
    for (int row = 0; row < Board::rows; ++row) {
        for (int column = 0; column < Board::columns; ++column)
            level.at(column, row) = r.board.at(column, row);
    }
    level.theme = static_cast<int>(theme);
    level.title = title;
    return level;
}

// The check's verdict on a level that is to go into a code: true when it
// may, else its problems on standard error.
bool fitForCode(const LevelReport& r, bool unchecked) {
    // Comes before the look at `unchecked`: without a load there is no board to put into a code,
    // so --unchecked cannot help.
    if (!r.loaded) {
        std::cerr << "vt3-levels: " << r.file.string() << ":";
        for (const std::string& p : r.problems) std::cerr << "\n  " << p;
        std::cerr << "\n";
        return false;
    }
    if (r.ok() || unchecked) return true;
    std::cerr << "vt3-levels: " << r.file.string() << " is not fit to share (--unchecked codes it "
              << "all the same):";
    for (const std::string& p : r.problems) std::cerr << "\n  " << p;
    std::cerr << "\n";
    return false;
}

// `args` is a copy because codeOptions strips the options from it; what remains must be exactly
// one path.
int encode(std::vector<std::string> args, const fs::path& spriteDir) {
    const CodeOptions o = codeOptions(args);
    if (args.size() != 1) badUsage("encode takes one FILE or DIR");
    const fs::path path = args[0];
    std::error_code error;
    if (fs::is_directory(path, error)) {
        if (o.theme) badUsage("a pack's levels take the game's themes; --theme goes with a FILE");
        GamePc pc(spriteDir, path);
        std::vector<port::CodedLevel> levels;
        for (int n = 1; n <= lastLevel; ++n) {
            const fs::path file = path / (std::to_string(n) + ".lev");
            // The pack ends at the first missing number: with 1.lev, 2.lev and 4.lev only the
            // first two are coded.
            if (!fs::exists(file, error)) break;
            const LevelReport r =
                checkLevel(pc, std::to_string(n), file, themeOfLevel(static_cast<float>(n)));
            // One unfit level refuses the whole pack, and nothing has gone to standard output by
            // then, since the code is printed after the loop.
            if (!fitForCode(r, o.unchecked)) return 1;
            // Every level goes in with theme 1 and no title, because a pack's levels take the
            // game's themes by number; the title from --title belongs to the pack and is passed to
            // encodePack.
            levels.push_back(codedLevel(r, 1, {}));
        }
        if (levels.empty()) {
            std::cerr << "vt3-levels: no level pack in " << path.string() << ": no 1.lev\n";
            return 1;
        }
        std::cout << port::encodePack(levels, o.title) << "\n";
        return 0;
    }
    if (!fs::is_regular_file(path, error)) {
        std::cerr << "vt3-levels: no file " << path.string() << "\n";
        return 1;
    }
    GamePc pc(spriteDir);
    // Kept in a variable because the level must be checked and coded with the same theme.
    const float theme = o.theme.value_or(themeOfFile(path));
    const LevelReport r = checkLevel(pc, path.filename().string(), path, theme);
    if (!fitForCode(r, o.unchecked)) return 1;
    std::cout << port::encodeLevel(codedLevel(r, theme, o.title)) << "\n";
    return 0;
}

// Turns a HostFileError into a runtime_error that names the file; the handler in main prints it
// and ends with status 1.
void writeText(const fs::path& file, const std::string& text) {
    try {
        vt3::replaceHostFile(file, text);
    } catch (const vt3::HostFileError& e) {
        throw std::runtime_error("cannot write " + file.string() + ": " + e.what());
    }
}

int decode(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) badUsage("decode takes CODE and perhaps OUT");
    port::LevelCode code;
    try {
        // The code is decoded in full before anything is written, so a damaged one leaves no files
        // behind.
        code = port::decodeCode(args[0]);
    } catch (const port::LevelCodeError& e) {
        std::cerr << "vt3-levels: " << e.what() << "\n";
        return 1;
    }
    if (code.pack) {
        if (args.size() < 2) badUsage("a pack's code needs a folder OUT for its levels");
        const fs::path dir = args[1];
        // Makes missing parent folders too and accepts a folder that is already there; a failure
        // throws and is reported by main.
        fs::create_directories(dir);
        for (std::size_t i = 0; i < code.levels.size(); ++i) {
            const port::CodedLevel& level = code.levels[i];
            // The list counts from 0 and the files from 1, so the first level becomes 1.lev, the
            // name at which encode starts reading a pack.
            writeText(dir / (std::to_string(i + 1) + ".lev"), port::levelFileText(level));
            if (!level.title.empty())
                std::cerr << "level " << i + 1 << ": \"" << level.title << "\"\n";
        }
        std::cerr << "a pack of " << code.levels.size() << " levels"
                  << (code.title.empty() ? "" : ", \"" + code.title + "\"") << "\n";
        return 0;
    }
    const port::CodedLevel& level = code.levels.front();
    if (args.size() == 2)
        writeText(args[1], port::levelFileText(level));
    else
        std::cout << port::levelFileText(level);
    // Theme and title go to standard error so that they do not mix with the level text when
    // standard output is redirected into a file.
    std::cerr << "theme " << level.theme << (level.title.empty() ? "" : ", \"" + level.title + "\"")
              << "\n";
    return 0;
}

}  // namespace

// Picks out --help, --version and --data wherever they stand, even after the command, and passes
// on the rest in order: check --data D a.lev leaves check and a.lev.
int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::optional<fs::path> data;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << usage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "vt3-levels " << VT3_VERSION << "\n";
            return 0;
        }
        if (arg == "--data") {
            if (i + 1 >= argc) badUsage("--data needs a directory");
            data = argv[++i];
        } else {
            args.push_back(arg);
        }
    }
    if (args.empty()) badUsage("no command");
    const std::string command = args.front();
    args.erase(args.begin());
    const fs::path spriteDir = data.value_or(defaultDataDir());
    std::error_code error;
    // Asked for before the command is looked at, so a data directory must exist even for decode,
    // which does not use it.
    if (!fs::is_directory(spriteDir, error)) badUsage("no data directory at " + spriteDir.string());

    try {
        // has_value() tells check whether the directory was named by the user or is the default,
        // which decides whether DIR may bring its own sprites.
        if (command == "check") return check(args, spriteDir, data.has_value());
        if (command == "solve") return solveCommand(args, spriteDir);
        if (command == "render") return render(args, spriteDir);
        if (command == "encode") return encode(args, spriteDir);
        if (command == "decode") return decode(args);
    } catch (const std::exception& e) {
        std::cerr << "vt3-levels: " << e.what() << "\n";
        return 1;
    }
    // Reached only when no command matched, since every match above returns.
    badUsage("unknown command '" + command + "'");
}
