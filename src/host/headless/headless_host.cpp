// The scripted, virtual-time host behind `vt3 --headless --script FILE`.
#include "host/headless/headless_host.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "host/keys.h"
#include "host/png.h"
#include "pc/cp437.h"
#include "pc/error.h"
#include "pc/numbers.h"

namespace vt3 {

namespace {

constexpr double restSeconds = 2.0;        // `idle`: this long at rest
constexpr double idleLimitSeconds = 3600;  // and at most this long to get there
constexpr double runLimitSeconds = 3600;   // the most one `run` lets pass
constexpr double typeLimitSeconds = 3600;  // typed keys wait this long for room at most
constexpr std::size_t maxSounds = 65536;   // kept for `tones`; older ones are dropped

volatile std::sig_atomic_t terminationSignal = 0;

extern "C" void noteTermination(int signal) { terminationSignal = signal; }

void endIfTerminated() {
    if (terminationSignal != 0) throw ProgramExit::closed();
}

// The longest script line; a longer one is a script error, so that no
// script can make the runner read without end (a line of /dev/zero).
constexpr std::size_t maxLineBytes = 4096;

// A word of the script as a message quotes it: at most a short excerpt.
std::string excerpt(const std::string& word) {
    constexpr std::size_t most = 40;
    return word.size() <= most ? word : word.substr(0, most) + "...";
}

// Blanks between a command's words, as the script's reader takes them.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

HeadlessHost::HeadlessHost(std::istream& script, std::ostream& out, double startSecondsOfDay,
                           ScriptPrinters printers)
    : script_(script),
      out_(out),
      startSecondsOfDay_(startSecondsOfDay),
      printers_(std::move(printers)) {}

void HeadlessHost::poll(KeySink& keys) { (void)keys; }

void HeadlessHost::present() { quietSince_ = std::max(quietSince_, time_); }

void HeadlessHost::sound(const Sound& s) {
    if (sounds_.size() >= maxSounds) {
        sounds_.pop_front();
        ++droppedSounds_;
    }
    sounds_.push_back(s);
    quietSince_ = std::max(quietSince_, s.end);
}

bool HeadlessHost::typeAhead(KeySink& keys) {
    bool typed = false;
    while (!typing_.empty() && !pc_->keyBufferFull()) {
        keys.keyPressed(typing_.front());
        typing_.pop_front();
        typed = true;
    }
    return typed;
}

bool HeadlessHost::terminationRequested() { return terminationSignal != 0; }

void HeadlessHost::watchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a read of the script returns at once
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void HeadlessHost::waitUntil(double deadline, Wait kind, KeySink& keys) {
    for (;;) {
        endIfTerminated();
        // Typed text goes in as fast as the game takes it, as a typist would.
        if (typeAhead(keys)) {
            typingSince_ = time_;
            if (kind == Wait::Key) return;
        }
        if (time_ >= deadline) break;
        if (!typing_.empty()) {
            // The buffer is full: the typist waits, and the game's time passes.
            if (time_ - typingSince_ > typeLimitSeconds) {
                throw IdleTimeout(
                    "typed keys found no room in the key buffer for an hour of game time");
            }
            time_ = std::min(deadline, typingSince_ + typeLimitSeconds + 1);
            continue;
        }
        if (idling_) {
            if (kind == Wait::Time) {
                // A wait for ever (a speed of 1E+30) comes to rest never.
                time_ = std::min(deadline, idleStart_ + idleLimitSeconds + 1);
                quietSince_ = std::max(quietSince_, time_);
            } else if (time_ >= quietSince_ + restSeconds) {
                idling_ = false;  // at rest long enough: on with the script
                continue;
            } else {
                time_ = std::min(deadline, quietSince_ + restSeconds);
            }
            if (time_ - idleStart_ > idleLimitSeconds) {
                throw IdleTimeout("the game did not come to rest within an hour of game time");
            }
            continue;
        }
        if (runUntil_ > time_) {
            time_ = std::min(deadline, runUntil_);
            continue;
        }
        bool keyPressed = false;
        if (!runCommands(keys, keyPressed)) throw ProgramExit::endedByHost();
        if (keyPressed && kind == Wait::Key) return;
    }
    if (kind == Wait::Time) quietSince_ = std::max(quietSince_, time_);
}

bool HeadlessHost::runCommands(KeySink& keys, bool& keyPressed) {
    std::string line;
    for (;;) {
        // What was typed goes in before the next command.
        if (!typing_.empty()) return true;
        endIfTerminated();
        if (!readLine(line)) {
            endIfTerminated();  // the signal broke off the read
            break;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = 0;
        while (first < line.size() && isBlank(line[first])) ++first;
        if (first == line.size() || line[first] == '#') continue;
        if (runCommand(line.substr(first), keys, keyPressed)) return true;
    }
    return false;
}

bool HeadlessHost::readLine(std::string& line) {
    line.clear();
    for (;;) {
        errno = 0;
        const int c = script_.get();
        if (c == std::char_traits<char>::eof()) {
            // A read the system refused is no end of the script.
            if (script_.bad() || (errno != 0 && errno != EINTR)) {
                const int error = errno;
                endIfTerminated();
                throw ScriptError("cannot read the script after line " +
                                  std::to_string(lineNumber_) +
                                  (error ? std::string(": ") + std::strerror(error) : ""));
            }
            if (line.empty()) return false;
            ++lineNumber_;
            return true;
        }
        if (c == '\n') {
            ++lineNumber_;
            return true;
        }
        if (line.size() == maxLineBytes) {
            endIfTerminated();
            throw ScriptError("script line " + std::to_string(lineNumber_ + 1) + ": longer than " +
                              std::to_string(maxLineBytes) + " bytes");
        }
        line += static_cast<char>(c);
    }
}

bool HeadlessHost::runCommand(const std::string& line, KeySink& keys, bool& keyPressed) {
    const auto fail = [&](const std::string& why) {
        throw ScriptError("script line " + std::to_string(lineNumber_) + ": " + why);
    };
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    const std::string command = line.substr(0, end);
    const std::string rest = line.substr(end);
    // The argument starts after one blank: `type` may type blanks.
    const std::string argument = rest.empty() ? rest : rest.substr(1);
    bool timePasses = false;

    if (command == "key") {
        std::vector<std::string> pressed;
        std::string name;
        std::istringstream names(rest);
        while (names >> name) {
            const std::string key = keyOfName(name);
            if (key.empty()) fail("unknown key \"" + excerpt(name) + "\"");
            pressed.push_back(key);
        }
        if (pressed.empty()) fail("key needs at least one key name");
        for (const std::string& key : pressed) keys.keyPressed(key);
        keyPressed = true;
        timePasses = true;
    } else if (command == "type") {
        for (const char c : utf8ToCp437(argument)) typing_.emplace_back(1, c);
        typingSince_ = time_;
        keyPressed = typeAhead(keys);
        timePasses = true;
    } else if (command == "run") {
        double seconds = -1;
        std::istringstream number(argument);
        number >> seconds;
        std::string junk;
        if (!number || (number >> junk) || !(seconds >= 0 && seconds <= runLimitSeconds)) {
            fail("run needs a number of seconds from 0 to " +
                 plainNumberText(static_cast<float>(runLimitSeconds)));
        }
        runUntil_ = time_ + seconds;
        timePasses = true;
    } else if (command == "idle") {
        idling_ = true;
        idleStart_ = time_;
        timePasses = true;
    } else if (command == "shot") {
        if (argument.empty()) fail("shot needs a file name");
        try {
            writePng(argument, pc_->picture(time_));
        } catch (const std::exception& e) {
            fail(std::string("cannot write ") + argument + ": " + e.what());
        }
    } else if (command == "screen") {
        out_ << pc_->screenText();
    } else if (command == "state") {
        out_ << (printers_.state ? printers_.state() : std::string()) << '\n';
    } else if (command == "board") {
        out_ << (printers_.board ? printers_.board() : std::string());
    } else if (command == "caption") {
        const std::string caption = printers_.caption ? printers_.caption() : std::string();
        out_ << "caption" << (caption.empty() ? "" : " " + caption) << '\n';
    } else if (command == "tones") {
        printTones();
    } else if (command == "time") {
        char text[64];
        std::snprintf(text, sizeof text, "time %.3f", time_);
        out_ << text << '\n';
    } else {
        fail("unknown command \"" + excerpt(command) + "\"");
    }
    out_.flush();
    return timePasses;
}

void HeadlessHost::printTones() {
    if (droppedSounds_ > 0) {
        out_ << "dropped " << droppedSounds_ << " older tones\n";
        droppedSounds_ = 0;
    }
    std::size_t printed = 0;
    for (const Sound& s : sounds_) {
        if (s.start > time_) break;
        if (s.isNote) {
            char text[64];
            std::snprintf(text, sizeof text, "note %.1f %.3f", s.nominalHz, s.end - s.start);
            out_ << text << '\n';
        } else {
            out_ << "tone " << plainNumberText(static_cast<float>(s.nominalHz)) << ' '
                 << plainNumberText(static_cast<float>(s.ticks)) << '\n';
        }
        ++printed;
    }
    sounds_.erase(sounds_.begin(), sounds_.begin() + static_cast<std::ptrdiff_t>(printed));
}

}  // namespace vt3
