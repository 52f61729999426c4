// The scripted host: no window and no sound device, virtual time that moves
// only while the game waits, commands read from a script as the game runs.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"

namespace vt3 {

// A script line that cannot be run; the runner exits with status 2.
struct ScriptError : HostFailure {
    explicit ScriptError(const std::string& what) : HostFailure(what, 2) {}
};

// `idle` never came; the runner exits with status 3.
struct IdleTimeout : HostFailure {
    explicit IdleTimeout(const std::string& what) : HostFailure(what, 3) {}
};

// What the game lets the runner print about its state (the host knows
// nothing of the game itself).
struct ScriptPrinters {
    std::function<std::string()> state;    // one line, without line end
    std::function<std::string()> board;    // lines, each with a line end
    std::function<std::string()> caption;  // one line, without line end: the window's title
};

class HeadlessHost : public Host {
public:
    HeadlessHost(std::istream& script, std::ostream& out, double startSecondsOfDay,
                 ScriptPrinters printers);

    void attach(PcView& pc) override { pc_ = &pc; }
    double now() override { return time_; }
    double startSecondsOfDay() override { return startSecondsOfDay_; }
    void poll(KeySink& keys) override;
    void waitUntil(double deadline, Wait kind, KeySink& keys) override;
    void present() override;
    void sound(const Sound& s) override;

    // From now on SIGTERM, SIGINT and SIGHUP end the run as a closed window
    // does (ProgramExit::closed()), at the next wait or script line.
    static void watchTerminationSignals();
    // Whether one of them came since.
    static bool terminationRequested();

private:
    // Reads the next line of the script (without its line end); false at
    // its end. A line too long or a read that fails is a ScriptError.
    bool readLine(std::string& line);
    // Runs script commands until one lets time pass; false at the end.
    bool runCommands(KeySink& keys, bool& keyPressed);
    // Runs one command; true when it lets time pass (key, type, run, idle).
    bool runCommand(const std::string& line, KeySink& keys, bool& keyPressed);
    void printTones();
    // Hands over typed keys while the type-ahead buffer has room.
    bool typeAhead(KeySink& keys);

    std::istream& script_;
    std::ostream& out_;
    double startSecondsOfDay_;
    ScriptPrinters printers_;
    PcView* pc_ = nullptr;
    double time_ = 0;
    int lineNumber_ = 0;

    double runUntil_ = 0;  // `run`: time may pass up to here
    bool idling_ = false;  // `idle`: waiting for the game to rest
    double idleStart_ = 0;
    double quietSince_ = 0;                 // the last picture change, sound or timed wait
    std::deque<Sound> sounds_;              // not yet printed by `tones`, the newest only
    unsigned long long droppedSounds_ = 0;  // older ones not kept
    std::deque<std::string> typing_;        // `type`: keys waiting for room in the buffer
    double typingSince_ = 0;                // when a typed key last went in
};

}  // namespace vt3
