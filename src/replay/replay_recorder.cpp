// The replay recorder: keys with their moments, the files read, a running
// digest of the sounds.
#include "replay/replay_recorder.h"

#include <algorithm>

#include "pc/drive.h"
#include "pc/exact_decimal.h"

namespace vt3 {

namespace {

constexpr std::size_t checkDigits = 8;

// A message or a state as one line of the file that reads back as itself:
// no control character (each becomes a blank), no blank in front.
std::string plainLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// What the screen's digest is made of.
std::string screenBytes(const Display& display) {
    std::string bytes;
    if (display.textMode) {
        bytes = "text\n";
        for (int i = 0; i < Pc::textColumnsText * Pc::textRows; ++i) {
            bytes += static_cast<char>(display.text[i].character);
            bytes += static_cast<char>(display.text[i].colour);
        }
    } else {
        bytes = "graphics\n";
        bytes.append(reinterpret_cast<const char*>(display.graphics),
                     std::size_t(Pc::width) * Pc::height);
    }
    return bytes;
}

}  // namespace

std::string screenDigest(const Display& display) { return sha256Hex(screenBytes(display)); }

ReplayRecorder::ReplayRecorder(std::string program, std::string host) {
    replay_.program = std::move(program);
    replay_.host = std::move(host);
}

void ReplayRecorder::watch(Pc& pc) {
    pc_ = &pc;
    replay_.clock = pc.clockStartCounts();
    pc.setObserver(this);
    pc.drive().watchReads([this](const FileRead& read) { fileRead(read); });
}

void ReplayRecorder::keyTaken(const PcMoment& at, const std::string& key) {
    // The checks are worked out again only when the screen or the sounds
    // changed: never within one poll or wait, whose keys come as a batch.
    if (!checked_ || !at.sameStep(checkedAt_)) {
        std::string screen = screenBytes(pc_->display());
        if (!checked_ || screen != checkedScreen_) {
            screenCheck_ = sha256Hex(screen).substr(0, checkDigits);
            checkedScreen_ = std::move(screen);
        }
        if (!checked_ || tonesChanged_) tonesCheck_ = tones_.hex().substr(0, checkDigits);
        tonesChanged_ = false;
        checked_ = true;
        checkedAt_ = at;
    }
    ReplayKey k;
    k.at = at;
    k.key = key;
    k.screenCheck = screenCheck_;
    k.tonesCheck = tonesCheck_;
    replay_.keys.push_back(std::move(k));
}

void ReplayRecorder::aidUsed(const std::string& name) {
    ReplayAid a;
    a.at = pc_->moment();
    a.name = name;
    replay_.aids.push_back(std::move(a));
}

void ReplayRecorder::fileRead(const FileRead& read) {
    // What the run wrote itself it reads back the same way again.
    if (read.where == FileRead::Where::User && read.writtenHere) return;
    if (!filesSeen_.insert(read.name).second) return;
    ReplayFile f;
    f.name = read.name;
    switch (read.where) {
        case FileRead::Where::Game:
            f.kind = ReplayFile::Kind::Data;
            f.digest = sha256Hex(read.bytes);
            break;
        case FileRead::Where::User:
            f.kind = ReplayFile::Kind::Home;
            f.bytes = read.bytes;
            break;
        case FileRead::Where::Nowhere: f.kind = ReplayFile::Kind::Missing; break;
    }
    replay_.files.push_back(std::move(f));
}

void ReplayRecorder::soundStarted(const Sound& s) {
    // In the PC's seconds, which every host shares.
    tones_.add(std::string(s.isNote ? "note " : "tone ") + fixedText(s.nominalHz, 3) + " " +
               fixedText(s.hz, 6) + " at " + fixedText(s.start, 6) + " to " + fixedText(s.end, 6) +
               "\n");
    tonesChanged_ = true;
}

Replay ReplayRecorder::finish(RunEnd how, const std::string& message,
                              const std::string& state) const {
    Replay replay = replay_;
    // A wait that a key came in and the host then ended stands at that key.
    replay.end.at = pc_->moment();
    if (!replay.keys.empty()) replay.end.at = std::max(replay.end.at, replay.keys.back().at);
    replay.end.how = how;
    replay.end.message = plainLine(message);
    replay.end.state = plainLine(state);
    replay.end.screen = screenDigest(pc_->display());
    replay.end.tones = tones_.hex();
    return replay;
}

}  // namespace vt3
