// A host for unit tests: virtual time that moves only while the PC waits,
// keys handed in at chosen times, and a record of every sound.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace vt3::test {

class TestHost : public Host {
public:
    double time = 0;
    double secondsOfDay = 12 * 3600;
    std::deque<std::pair<double, std::string>> keys;  // (when, key), in time order
    std::vector<Sound> sounds;
    int presents = 0;
    std::vector<std::pair<double, Wait>> waits;  // (deadline, kind)
    std::function<void()> filesWrittenHook;      // called on every filesWritten

    double now() override { return time; }
    double startSecondsOfDay() override { return secondsOfDay; }
    void poll(KeySink& sink) override { deliver(sink); }
    void waitUntil(double deadline, Wait kind, KeySink& sink) override {
        waits.emplace_back(deadline, kind);
        if (std::isinf(deadline) && keys.empty())
            throw std::logic_error("the PC waits for a key that never comes");
        if (kind == Wait::Key && !keys.empty() && keys.front().first < deadline) {
            if (keys.front().first > time) time = keys.front().first;
            deliver(sink);
            return;
        }
        if (deadline > time) time = deadline;
        deliver(sink);
    }
    void present() override { ++presents; }
    void sound(const Sound& s) override { sounds.push_back(s); }
    void filesWritten() override {
        if (filesWrittenHook) filesWrittenHook();
    }

    // Keys due by now go to the PC.
    void deliver(KeySink& sink) {
        while (!keys.empty() && keys.front().first <= time) {
            sink.keyPressed(keys.front().second);
            keys.pop_front();
        }
    }
    void pressAt(double when, std::string key) { keys.emplace_back(when, std::move(key)); }
};

}  // namespace vt3::test
