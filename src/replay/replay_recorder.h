// Makes a replay of a run while it goes: watches the PC for the keys it
// takes, the files it reads and the sounds it makes.
#pragma once

#include <set>
#include <string>

#include "pc/pc.h"
#include "replay/replay.h"
#include "replay/sha256.h"

namespace vt3 {

struct FileRead;

// The digest of what the screen holds (the graphics screen's pixels, or the
// text screen's characters and colours); the typing cursor is not in it.
std::string screenDigest(const Display& display);

class ReplayRecorder : public PcObserver {
public:
    // `program` and `host` go into the replay as they stand.
    ReplayRecorder(std::string program, std::string host);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts watching `pc`, a PC that has done nothing yet; the recorder
    // outlives it.
    void watch(Pc& pc);
    // The replay of the run up to now, ended here in the way given; the
    // message and the state become one line without control characters.
    Replay finish(RunEnd how, const std::string& message, const std::string& state) const;

    // The run has the practice aids on; each aid used is told here.
    void setPractice() { replay_.practice = true; }
    void aidUsed(const std::string& name);

    void keyTaken(const PcMoment& at, const std::string& key) override;
    void soundStarted(const Sound& sound) override;

private:
    void fileRead(const FileRead& read);

    Pc* pc_ = nullptr;
    Replay replay_;
    Sha256 tones_;
    std::set<std::string> filesSeen_;
    // The checks of the last key, and what they were worked out from.
    bool checked_ = false;
    PcMoment checkedAt_;
    std::string checkedScreen_;
    std::string screenCheck_, tonesCheck_;
    bool tonesChanged_ = false;  // a sound started since
};

}  // namespace vt3
