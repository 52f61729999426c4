// The desktop program's command line: each option, its help line, and the
// checks of how options go together.
#include "desktop_options.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "replay/replay.h"

namespace fs = std::filesystem;

namespace vt3 {

namespace {

// Nothing ties this text to the parser: a new option needs a line here, a branch in parseOptions
// and, if it depends on others, a check in checkTogether. The defaults and ranges quoted here are
// likewise set elsewhere, in Options and in the parsing code.
const char* const usage =
    "Usage: vt3 [OPTION]...\n"
    "Vask Trolmy 3: roll the ball into the goal.\n"
    "\n"
    "  --data DIR        the game's data directory (default: the installed data)\n"
    "  --levels DIR      play the level pack in DIR: its level files 1.lev to 22.lev\n"
    "                    in place of the game's, its tiles 1.gfx to 11.gfx, if any,\n"
    "                    over the game's; everything else stays the game's\n"
    "  --level CODE      play the shared level of a level code (what follows '#'\n"
    "                    in a level's link, or the whole link): the level alone,\n"
    "                    with the game's lives; a damaged code or a level that\n"
    "                    cannot be solved is refused (status 2)\n"
    "  --home DIR        where the game writes its files (speed.dat)\n"
    "  --fullscreen      start in fullscreen (Alt+Enter or F11 toggles it)\n"
    "  --headless        no window and no sound: run a script in virtual time\n"
    "  --script FILE     the script for --headless (default: standard input)\n"
    "  --clock HH:MM:SS  with --headless: the time of day at start (default 12:00:00)\n"
    "  --record FILE     write a replay of the run into FILE when the program ends\n"
    "  --replay FILE     show a replay in the window (Esc stops it, Space pauses it,\n"
    "                    + and - make it faster and slower); with --headless, play it\n"
    "                    in virtual time and print where it ended\n"
    "  --verify          with --headless --replay: check that the run ends where the\n"
    "                    recording did (exit 0), or say where they part (exit 1)\n"
    "  --pause-at S      with --replay: pause when the game's time reaches S seconds\n"
    "  --shot-at S FILE  with --headless --replay: write the screen at S seconds as PNG\n"
    "  --practice        practice: R restarts the level, U or Backspace undoes a roll,\n"
    "                    H shows a hint, sprung traps stay marked, G on the title\n"
    "                    screen goes to a level reached before; the caption shows\n"
    "                    the rolls against the level's par (off: the game as it was)\n"
    "  --splits FILE     with --headless --replay: write the time of each level\n"
    "                    played, and the total, into FILE as JSON\n"
    "  --volume N        the speaker's volume, 0 to 100 (default 100); F9 mutes it\n"
    "  --contrast MODE   high: the window shows a black floor, plain light walls and\n"
    "                    the ball, goals, portals and funnels in strong colours of\n"
    "                    their own; normal (the default): the game's own picture\n"
    "  --speak           tell the game in words on standard output, for a screen\n"
    "                    reader: every screen as it appears; in play, where the ball\n"
    "                    rests and what lies next to it after each move. Keys that\n"
    "                    the game does not use in play ask about the board: i k j l\n"
    "                    move a cursor, o and c read its row and column, b the ball,\n"
    "                    s the level and lives, ? names these keys\n"
    "  --keys FILE       the key settings (default: keys.conf in the home directory):\n"
    "                    one action a line, 'ACTION = KEY...'; a damaged file is\n"
    "                    said on standard error and the original keys are used\n"
    "  --bind ACTION=KEY[,KEY...]\n"
    "                    bind keys to an action over the settings, for this run:\n"
    "                    up down left right back cursor-up cursor-down cursor-left\n"
    "                    cursor-right read-row read-column ball status\n"
    "                    inspector-help fullscreen mute screenshot restart undo\n"
    "                    hint; keys by name\n"
    "                    (up, f1, esc, space...), one character, or a controller's\n"
    "                    button (pad-a, pad-start, pad-up...)\n"
    "  --original-keys   the game's own keys, whatever the settings say\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Exit status: 0 when the game quits, 1 after a run-time error, 2 for a bad\n"
    "option (or a bad script line), 3 when a script's idle never comes.\n";

// Turns a time of day into seconds since midnight: 12:30:05 gives 43200 + 1800 + 5 = 45005.
double parseClock(const std::string& text) {
    int h = -1, m = -1, s = -1;
    char rest = 0;
    // The trailing %c catches whatever follows the seconds, so exactly 3 fields means a complete
    // match: "12:30" yields 2 and "12:30:00x" yields 4, and both are refused.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &rest) != 3 || h < 0 || h > 23 ||
        m < 0 || m > 59 || s < 0 || s > 59) {
        badUsage("--clock wants HH:MM:SS, not '" + text + "'");
    }
    return h * 3600.0 + m * 60.0 + s;
}

// The option's name is passed in only for the message, since --pause-at and --shot-at share this
// reader.
double parseSeconds(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // strtod leaves end at the first character it did not use, so "12s" is refused at the 's'.
    // Empty text needs its own test, because there end already stands on the terminator. The range
    // is written as a negated condition so that NaN, which fails every comparison, is refused as
    // well; infinity fails the upper bound.
    if (text.empty() || *end != '\0' || !(seconds >= 0 && seconds < 1e9)) {
        badUsage(option + " wants seconds of the game's time, not '" + text + "'");
    }
    return seconds;
}

// A file the program writes later: a folder that is not there is found out
// now, not when the run is over.
void checkFolderOf(const std::string& what, const fs::path& file) {
    // With an error_code the filesystem calls report a failure here instead of throwing, so it can
    // become an ordinary usage message.
    std::error_code error;
    // The path is made absolute first because a bare name such as "run.png" has an empty parent;
    // this way its folder is the current directory.
    const fs::path where = fs::absolute(file, error).parent_path();
    if (error || !fs::is_directory(where, error))
        badUsage("cannot write " + what + " " + file.string() + ": no directory " + where.string());
}

// A directory the program makes and writes in: a name the system cannot
// hold is a bad option, said before the game starts (quoting only its start).
void checkDirectoryName(const std::string& option, const fs::path& dir) {
    const std::string text = dir.string();
    const std::string shown = text.size() > 60 ? text.substr(0, 60) + "..." : text;
    std::error_code error;
    // The length is measured on the absolute path, since a short relative name grows by the
    // current directory.
    const fs::path absolute = fs::absolute(dir, error);
    // PATH_MAX counts the terminating null, so a path of exactly that many bytes is already too
    // long.
    if (error || absolute.string().size() >= PATH_MAX)
        badUsage(option + " " + shown + ": the path is too long");
    // NAME_MAX limits each single name, and a path within the total limit can still hold one that
    // is too long. It does not count the terminating null, hence > here and >= above.
    for (const fs::path& part : absolute) {
        if (part.string().size() > NAME_MAX)
            badUsage(option + " " + shown + ": a name in it is longer than " +
                     std::to_string(NAME_MAX) + " bytes");
    }
}

// The options that go only with others.
void checkTogether(const Options& options) {
    // The first check that fails ends the program, so one message appears even when several
    // options clash. Options with a value are tested for being given, not for what they hold: an
    // empty value still counts.
    if (options.speak && options.replay) badUsage("--speak goes with a game played, not --replay");
    if (options.script && !options.headless) badUsage("--script goes with --headless");
    if (options.replay && (options.record || options.script))
        badUsage("--replay goes with neither --record nor --script");
    if (options.level && (options.levels || options.replay || options.record))
        badUsage("--level goes with none of --levels, --replay and --record");
    // The negated pair refuses --verify when either partner is missing, so --verify --replay FILE
    // without --headless is an error.
    if (options.verify && !(options.replay && options.headless))
        badUsage("--verify goes with --headless --replay");
    if (!options.shots.empty() && !(options.replay && options.headless))
        badUsage("--shot-at goes with --headless --replay");
    // The reverse of the rule for --shot-at: that one needs --headless and this one forbids it, so
    // accepted options never hold both pauses and pictures.
    if (!options.pauseAt.empty() && !(options.replay && !options.headless))
        badUsage("--pause-at goes with --replay in the window");
    // Only high contrast is refused; --contrast normal leaves the flag false and passes with
    // --headless.
    if (options.highContrast && options.headless)
        badUsage("--contrast is the window's view; the headless runner's pictures are the game's");
    if (options.practice && (options.replay || options.level))
        badUsage(
            "--practice goes with neither --replay (a replay knows whether it had "
            "practice) nor --level");
    if (options.splits && !(options.replay && options.headless))
        badUsage("--splits goes with --headless --replay");
}

}  // namespace

// Callers rely on this not returning: parseClock and parseSeconds go on to use their numbers as
// checked ones. The message goes to standard error, apart from what the program prints on standard
// output.
[[noreturn]] void badUsage(const std::string& why) {
    std::cerr << "vt3: " << why << "\n"
              << "Try 'vt3 --help'.\n";
    // exit does not unwind the stack, so local objects of the calling functions are not destroyed.
    std::exit(2);
}

// One branch an option (its help in `usage`); what goes with what is
// checked once all are read.
Options parseOptions(int argc, char** argv) {
    // Starts from the defaults in Options; an option that is not given leaves its default
    // standing.
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the current option's value and moves i onto it, so the loop
        // does not read it again as an option. Each call uses up one argument. The value is not
        // inspected: in "--home --fullscreen" the second word becomes the directory.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) badUsage(arg + " needs a value");
            return argv[++i];
        };
        // Options act in the order given, so --help ends the program before later arguments are
        // read and before any check of combinations, while an unknown option ahead of it is
        // refused first.
        if (arg == "--help") {
            std::cout << usage;
            std::exit(0);
        } else if (arg == "--version") {
            std::cout << "vt3 " << VT3_VERSION << "\n";
            std::exit(0);
        } else if (arg == "--data") {
            // A repeated option with a single value keeps the last one given; --bind, --pause-at
            // and --shot-at collect theirs instead.
            options.data = value();
        } else if (arg == "--levels") {
            options.levels = value();
        } else if (arg == "--level") {
            options.level = value();
        } else if (arg == "--home") {
            options.home = value();
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--clock") {
            options.clock = parseClock(value());
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--record") {
            options.record = value();
        } else if (arg == "--replay") {
            options.replay = value();
        } else if (arg == "--volume") {
            const std::string text = value();
            char* end = nullptr;
            const long volume = std::strtol(text.c_str(), &end, 10);
            // A number too large for long comes back from strtol as the largest long, so the range
            // test refuses it too. "80%" fails because end stops at the percent sign.
            if (text.empty() || *end != '\0' || volume < 0 || volume > 100)
                badUsage("--volume wants a whole number from 0 to 100, not '" + text + "'");
            options.volume = int(volume);
        } else if (arg == "--contrast") {
            const std::string mode = value();
            if (mode != "high" && mode != "normal")
                badUsage("--contrast wants high or normal, not '" + mode + "'");
            // Assigned rather than just switched on, so a later --contrast normal undoes an
            // earlier high.
            options.highContrast = mode == "high";
        } else if (arg == "--keys") {
            options.keys = value();
        } else if (arg == "--bind") {
            // Kept as raw text in the order given; the ACTION=KEY form is not checked here.
            options.binds.push_back(value());
        } else if (arg == "--original-keys") {
            options.originalKeys = true;
        } else if (arg == "--speak") {
            options.speak = true;
        } else if (arg == "--verify") {
            options.verify = true;
        } else if (arg == "--practice") {
            options.practice = true;
        } else if (arg == "--splits") {
            options.splits = value();
        } else if (arg == "--pause-at") {
            options.pauseAt.push_back(parseSeconds(arg, value()));
        } else if (arg == "--shot-at") {
            // The seconds are read in a statement of their own because each value() call advances
            // i and C++ does not fix the order in which a call's arguments are evaluated. For
            // "--shot-at 12.5 a.png" this makes 12.5 the time and a.png the file.
            const double seconds = parseSeconds(arg, value());
            options.shots.emplace_back(seconds, value());
        } else {
            // Options are compared as whole words, so "--volume=50" ends here, as does a bare file
            // name.
            badUsage("unknown option '" + arg + "'");
        }
    }
    // Combinations are checked before the paths, so a clash of options is reported without looking
    // at the disk.
    checkTogether(options);
    if (options.home) checkDirectoryName("--home", *options.home);
    // A problem found here ends the program before the run starts, rather than after a game has
    // been played for nothing.
    if (options.record)
        if (const auto problem = replayTargetProblem(*options.record))
            badUsage("cannot write the replay " + options.record->string() + ": " + *problem);
    if (options.splits) checkFolderOf("the splits", *options.splits);
    // Each requested picture has its own file, so every folder is checked; the first bad one ends
    // the program.
    for (const auto& [seconds, file] : options.shots) checkFolderOf("the picture", file);
    return options;
}

}  // namespace vt3
