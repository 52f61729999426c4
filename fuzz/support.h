// What the fuzz harnesses share: scratch folders, the game's whole flow on
// the headless runner with a script (the run module's), and a bare host for
// the harnesses that call one reader directly.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "assets/game_state.h"
#include "assets/state_text.h"
#include "host/headless/headless_host.h"
#include "host/host.h"
#include "pc/error.h"
#include "pc/pc.h"
#include "run/run.h"

namespace vt3::fuzz {

namespace fs = std::filesystem;

// The harness's own end of a run (out of keys, out of time): not a fault.
struct StopRun {};

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped game directory.
inline fs::path dataDir() { return VT3_SOURCE_DATA_DIR; }

// A folder of this process's own under the temporary folder, made once and
// removed when the process ends.
inline const fs::path& scratchRoot() {
    static const struct Root {
        fs::path path;
        Root() {
            std::string pattern = (fs::temp_directory_path() / "vt3-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Root() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } root;
    return root.path;
}

// An empty folder `name` in the scratch root, emptied again on each call.
inline fs::path freshDir(const std::string& name) {
    const fs::path dir = scratchRoot() / name;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir;
}

// The key string of an arrow key: code 0 and its scan-code letter (H up,
// P down, K left, M right).
inline std::string arrow(char scanLetter) { return std::string(1, '\0') + scanLetter; }

// Virtual time that jumps to each deadline, keys from a list, and a bound
// on the waits: the game ends the run by waiting for a key when none is
// left.
class FuzzHost : public Host {
public:
    std::deque<std::string> keys;
    double time = 0;
    long waits = 0;
    long maxWaits = 20000;

    double now() override { return time; }
    double startSecondsOfDay() override { return 12 * 3600; }
    void poll(KeySink&) override {}
    void waitUntil(double deadline, Wait kind, KeySink& sink) override {
        if (++waits > maxWaits) throw StopRun{};
        if (kind == Wait::Key) {
            if (keys.empty()) throw StopRun{};
            sink.keyPressed(keys.front());
            keys.pop_front();
            return;
        }
        if (std::isinf(deadline)) throw StopRun{};  // a wait for ever
        if (deadline > time) time = deadline;
    }
    void present() override {}
    void sound(const Sound&) override {}
};

// The game's state right after the start-up loader on the shipped data,
// taken once: harnesses of one reader start from it.
inline const GameState& loadedGame() {
    static const GameState loaded = [] {
        FuzzHost host;
        RunSetup setup{dataDir(), std::nullopt, freshDir("loader-home")};
        GameState state;
        const RunResult run = runOn(host, setup, {}, [&] {
            startGame();
            closeAllFiles();
            state = game;
        });
        if (run.end != RunEnd::Closed) std::abort();
        return state;
    }();
    return loaded;
}

// One PC over the shipped data for every run of a reader harness (a fresh
// one costs more than the run), with a home of its own. begin() puts the
// input into the home under `name` and starts the run afresh: the game as
// the start-up loader leaves it, no waits yet.
struct ReaderPc {
    FuzzHost host;
    fs::path home = freshDir("home");
    Pc pc{host, dataDir(), home};

    void begin(const std::string& name, std::string_view bytes) {
        // The first call runs the loader, on a PC of its own.
        const GameState& loaded = loadedGame();
        writeFile(home / name, bytes);
        Pc::setCurrent(&pc);
        host.waits = 0;
        game = loaded;
    }
};

// The headless runner with a bound on game time, so that a script that asks
// for days of it still ends a run quickly.
class BoundedHeadlessHost : public HeadlessHost {
public:
    BoundedHeadlessHost(std::istream& script, std::ostream& out, double clock,
                        ScriptPrinters printers, double maxSeconds)
        : HeadlessHost(script, out, clock, std::move(printers)), maxSeconds_(maxSeconds) {}
    void waitUntil(double deadline, Wait kind, KeySink& keys) override {
        if (now() > maxSeconds_) throw StopRun{};
        HeadlessHost::waitUntil(deadline, kind, keys);
    }

private:
    double maxSeconds_;
};

struct GameRun {
    int status = -1;  // as vt3 --headless exits: 0, 1, 2, 3; -1 when the harness stopped it
    RunEnd end = RunEnd::Closed;
    std::string out;
};

// The program flow as vt3 --headless runs it, on the run module: seed,
// loader, then title screen and play until the game ends. The program's own
// failure (an exception that is no end of the game's) is a fault.
inline GameRun runGame(const std::string& script, const fs::path& gameDir, const fs::path& homeDir,
                       double clock = 12 * 3600, double maxSeconds = 600) {
    std::istringstream in(script);
    std::ostringstream out;
    ScriptPrinters printers{[] { return stateText(game, Pc::current().display()); },
                            [] { return boardText(game.board); },
                            {}};
    BoundedHeadlessHost host(in, out, clock, printers, maxSeconds);
    GameRun run;
    RunSetup setup{gameDir, std::nullopt, homeDir};
    setup.messages = [](const std::string&) {};
    try {
        const RunResult result = runOn(host, setup);
        run.status = result.status;
        run.end = result.end;
        if (result.end == RunEnd::Failed && result.status == 1) std::abort();
    } catch (const StopRun&) {
        run.status = -1;
    }
    run.out = out.str();
    return run;
}

// Files of `dir` whose names start with a dot: what the drive writes beside
// a file while it replaces it. None may be left once a run has ended.
inline bool leftTemporaryFiles(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind('.', 0) == 0) return true;
    }
    return false;
}

}  // namespace vt3::fuzz
