// The speaker on SDL's audio device: sounds placed by the sample scheduler,
// samples made by the square wave in the device's callback.
#include "host/sdl/sdl_audio.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <string_view>

namespace vt3::sdl {

namespace {

constexpr int audioRate = 48000;
// 10 ms a buffer: a whole number of milliseconds, so that SDL's disk driver
// (which sleeps a buffer's length in whole milliseconds) keeps real time.
constexpr int audioBufferSamples = 480;
constexpr double idleSeconds = 3;      // of silence before the device is closed
constexpr double speakerVolume = 0.2;  // of full scale: loud enough, never harsh

void noSound() {
    std::cerr << "vt3: no audio device (" << SDL_GetError() << "); playing without sound\n";
}

}  // namespace

Audio::Audio() : wave_(audioRate, speakerVolume * 32767) {}

void Audio::open() {
    // The device itself opens at the first sound and closes after a quiet
    // while: its thread wakes a hundred times a second even for silence,
    // and closing it waits for two buffers to drain.
    subsystem_ = Subsystem(SDL_INIT_AUDIO);
    if (!subsystem_) {
        noSound();
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The disk driver writes a file that is measured afterwards.
    keepOpen_ = driver && std::string_view(driver) == "disk";
}

bool Audio::openDevice(double now) {
    SDL_AudioSpec want{};
    want.freq = audioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = audioBufferSamples;
    want.callback = &Audio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants, and the
    // callback always gets the buffer asked for (letting the buffer size
    // change gives the callback a longer buffer than SDL allocated).
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!id) {
        noSound();
        subsystem_.reset();
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        wave_.reset(have.freq);
        // The latency: two buffers.
        scheduler_.start(now, have.freq, 2 * std::max<int>(have.samples, 64));
    }
    device_ = AudioDevice(id);
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void Audio::sound(const Sound& s, double now) {
    if (!device_ && (!subsystem_ || !openDevice(now))) return;
    std::lock_guard lock(mutex_);
    if (auto span = scheduler_.place(s, wave_.position(), wave_.silent(), now)) wave_.add(*span);
}

void Audio::setVolume(double volume) {
    const std::lock_guard<std::mutex> lock(mutex_);
    wave_.setVolume(volume);
}

double Audio::closeWhenQuiet(double now) {
    constexpr double never = std::numeric_limits<double>::infinity();
    if (!device_ || keepOpen_) return never;
    double closeAt = 0;
    {
        std::lock_guard lock(mutex_);
        if (!wave_.silent()) return now + idleSeconds;
        closeAt = scheduler_.heardBy() + idleSeconds;
    }
    if (now < closeAt) return closeAt;
    device_.reset();  // not under the lock: the callback may want it
    return never;
}

void SDLCALL Audio::callback(void* self, Uint8* stream, int len) {
    auto& audio = *static_cast<Audio*>(self);
    std::lock_guard lock(audio.mutex_);
    audio.wave_.generate(reinterpret_cast<std::int16_t*>(stream),
                         len / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace vt3::sdl
