// The replay recorder: keys with their moments, the files read, a running
// digest of the sounds.
#include "replay/replay_recorder.h"

#include <algorithm>
#include <cstdio>

#include "pc/drive.h"

namespace vt3 {

namespace {

constexpr std::size_t checkDigits = 8;

}  // namespace

std::string screenDigest(const Display& display) {
    Sha256 sha;
    if (display.textMode) {
        sha.add("text\n");
        for (int i = 0; i < Pc::textColumnsText * Pc::textRows; ++i) {
            const std::uint8_t cell[2] = {display.text[i].character, display.text[i].colour};
            sha.add(cell, sizeof cell);
        }
    } else {
        sha.add("graphics\n");
        sha.add(display.graphics, std::size_t(Pc::width) * Pc::height);
    }
    return sha.hex();
}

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
    ReplayKey k;
    k.at = at;
    k.key = key;
    k.screenCheck = screenDigest(pc_->display()).substr(0, checkDigits);
    k.tonesCheck = tones_.hex().substr(0, checkDigits);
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
    char line[128];
    std::snprintf(line, sizeof line, "%s %.3f %.6f at %.6f to %.6f\n", s.isNote ? "note" : "tone",
                  s.nominalHz, s.hz, s.start, s.end);
    tones_.add(line);
}

Replay ReplayRecorder::finish(RunEnd how, const std::string& message,
                              const std::string& state) const {
    Replay replay = replay_;
    // A wait that a key came in and the host then ended stands at that key.
    replay.end.at = pc_->moment();
    if (!replay.keys.empty()) replay.end.at = std::max(replay.end.at, replay.keys.back().at);
    replay.end.how = how;
    replay.end.message = message;
    replay.end.state = state;
    replay.end.screen = screenDigest(pc_->display());
    replay.end.tones = tones_.hex();
    return replay;
}

}  // namespace vt3
