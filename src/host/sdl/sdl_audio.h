// The desktop host's speaker: the shared square wave played on SDL's audio
// device, whose thread asks for samples. The device opens at the first
// sound and closes after a quiet while.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>

#include "host/host.h"
#include "host/sample_scheduler.h"
#include "host/sdl/sdl_owners.h"
#include "host/square_wave.h"

namespace vt3::sdl {

class Audio {
public:
    Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Chooses the driver now, so that a machine without sound says so at
    // once (on stderr); the game then plays silent.
    void open();
    // Host time now, for the sound's place among the samples.
    void sound(const Sound& s, double now);
    // Closes the device once the speaker has been quiet for a while;
    // returns when that will be while it is open (infinity otherwise).
    double closeWhenQuiet(double now);
    // 0 (silent) to 1 (full); the change ramps, so it never clicks.
    void setVolume(double volume);

private:
    bool openDevice(double now);
    static void SDLCALL callback(void* self, Uint8* stream, int len);

    Subsystem subsystem_;
    bool keepOpen_ = false;  // the disk driver: reopening starts its file afresh
    SampleScheduler scheduler_;
    std::mutex mutex_;  // guards the wave, which the device's thread plays
    SquareWave wave_;
    // Last, so that it closes first: closing waits for the callback.
    AudioDevice device_;
};

}  // namespace vt3::sdl
