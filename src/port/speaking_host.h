// A host that tells the game in words: it hands everything to the host it
// wraps, tells the narrator when the game waits for a key, and keeps the
// inspector's keys from the game while a level is played (the game never
// sees them, so a replay of the run holds none of them).
#pragma once

#include <map>
#include <string>

#include "host/host.h"
#include "port/narrator.h"

namespace vt3 {

class SpeakingHost : public ForwardingHost {
public:
    // Key strings (as pollKey returns them) of the inspector's questions.
    using InspectorKeys = std::map<std::string, Inspect>;
    SpeakingHost(Host& inner, Narrator& narrator, InspectorKeys keys);

    // i j k l move the cursor, o c b s ? ask for a row, a column, the ball,
    // the status, the keys.
    static InspectorKeys defaultKeys();
    // "Inspector keys: i up, k down, ..." for Inspect::Help.
    static std::string helpWords(const InspectorKeys& keys);

    void attach(PcView& pc) override;
    void poll(KeySink& keys) override;
    void waitUntil(double deadline, Wait kind, KeySink& keys) override;

private:
    struct Filter : KeySink {
        SpeakingHost* host = nullptr;
        KeySink* to = nullptr;
        bool passed = false;
        bool kept = false;
        void keyPressed(const std::string& key) override;
    };

    Narrator& narrator_;
    InspectorKeys keys_;
    PcView* pc_ = nullptr;
};

}  // namespace vt3
