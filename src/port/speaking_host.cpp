// The narrator between the game and the host.
#include "port/speaking_host.h"

#include <utility>

#include "host/keys.h"

namespace vt3 {

// Wraps a host so that a narrator hears when the game waits and answers the inspector's keys. Both
// poll and waitUntil hand the inner host a Filter instead of the game's own sink; while a level is
// in play the Filter turns a bound key into a question for the narrator, and it passes the other
// keys on. Until attach has stored the PC, a wait for a key is not announced.
SpeakingHost::SpeakingHost(Host& inner, Narrator& narrator, InspectorKeys keys)
    : ForwardingHost(inner), narrator_(narrator), keys_(std::move(keys)) {
    // Reads the member keys_, not the parameter, which was moved from just above.
    narrator_.setInspectorHelp(helpWords(keys_));
}

SpeakingHost::InspectorKeys SpeakingHost::defaultKeys() {
    return {{"i", Inspect::CursorUp},    {"k", Inspect::CursorDown}, {"j", Inspect::CursorLeft},
            {"l", Inspect::CursorRight}, {"o", Inspect::Row},        {"c", Inspect::Column},
            {"b", Inspect::Ball},        {"s", Inspect::Status},     {"?", Inspect::Help}};
}

std::string SpeakingHost::helpWords(const InspectorKeys& keys) {
    static const std::pair<Inspect, const char*> order[] = {
        {Inspect::CursorUp, "cursor up"},     {Inspect::CursorDown, "cursor down"},
        {Inspect::CursorLeft, "cursor left"}, {Inspect::CursorRight, "cursor right"},
        {Inspect::Row, "read the row"},       {Inspect::Column, "read the column"},
        {Inspect::Ball, "the ball"},          {Inspect::Status, "level and lives"},
        {Inspect::Help, "these keys"},
    };
    std::string words = "Inspector keys:";
    bool first = true;
    for (const auto& [what, name] : order) {
        // The map is sorted by key, so it is searched by meaning for each entry of the order
        // table. A question bound to two keys is named twice, and one without a key is left out.
        for (const auto& [key, bound] : keys) {
            if (bound != what) continue;
            const std::string named = keyNameOf(key);
            words += std::string(first ? " " : ", ") + (named.empty() ? key : named) + " " + name;
            first = false;
        }
    }
    return words + ". Arrows roll the ball.";
}

void SpeakingHost::attach(PcView& pc) {
    pc_ = &pc;
    inner_.attach(pc);
}

void SpeakingHost::Filter::keyPressed(const std::string& key) {
    if (host->narrator_.inPlay()) {
        const auto bound = host->keys_.find(key);
        if (bound != host->keys_.end()) {
            kept = true;
            host->narrator_.inspect(bound->second);
            return;
        }
    }
    passed = true;
    to->keyPressed(key);
}

void SpeakingHost::poll(KeySink& keys) {
    Filter filter;
    filter.host = this;
    filter.to = &keys;
    inner_.poll(filter);
}

void SpeakingHost::waitUntil(double deadline, Wait kind, KeySink& keys) {
    if (kind == Wait::Key && pc_) narrator_.waitingForKey(*pc_);
    Filter filter;
    filter.host = this;
    filter.to = &keys;
    // A wait for a key that only brought inspector keys goes on waiting.
    do {
        // Only kept is cleared for each round. One key passed on, even among inspector keys, ends
        // the wait.
        filter.kept = false;
        inner_.waitUntil(deadline, kind, filter);
    } while (kind == Wait::Key && filter.kept && !filter.passed && inner_.now() < deadline);
}

}  // namespace vt3
