// The desktop program's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vt3 {

struct Options {
    std::optional<std::filesystem::path> data, levels, home, script;
    std::optional<std::string> level;  // a shared level's code
    bool fullscreen = false;
    bool headless = false;
    double clock = 12 * 3600;
    std::optional<std::filesystem::path> record, replay;
    bool verify = false;
    bool practice = false;                        // the practice aids
    std::optional<std::filesystem::path> splits;  // a headless replay's splits as JSON
    int volume = 100;
    bool highContrast = false;  // --contrast high
    bool speak = false;
    std::optional<std::filesystem::path> keys;  // the key settings (default: HOME/keys.conf)
    std::vector<std::string> binds;             // --bind ACTION=KEY, over the settings
    bool originalKeys = false;  // the game's own keys, whatever the file says           // the game
                                // told in words on standard output
    std::vector<double> pauseAt;                                  // a watched replay pauses there
    std::vector<std::pair<double, std::filesystem::path>> shots;  // a headless replay's pictures
};

// The options, or the program ends: after --help and --version (status 0),
// or with a message for a bad one (status 2).
Options parseOptions(int argc, char** argv);

// Says what is wrong with the command line and ends the program (status 2).
[[noreturn]] void badUsage(const std::string& why);

}  // namespace vt3
