#include "platform/audio/AudioDevice.h"
#include <algorithm>
#include <cstdarg>
#include <dlfcn.h>
#include <SDL.h>
#include "platform/audio/Mixer.h"

namespace {
constexpr int kChannels = 2;
// About 21 ms at 48 kHz: short enough that a pop lands with the burst it belongs to.
constexpr int kBufferFrames = 1024;

extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// ALSA prints its own errors straight to the terminal (eight lines when a machine has no sound card),
/// whatever SDL then reports. SDL opens libasound itself when it picks its ALSA driver; only then is
/// there a handler to replace, and SDL's error already says why a device failed to open.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
    dlclose(alsa);  // drops only the reference RTLD_NOLOAD took; SDL's stays
}
} // namespace

bool AudioDevice::Open(int sampleRate, Mixer* pullFrom, std::string* error) {
    Close(false);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    QuietAlsa();
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = pullFrom ? &AudioDevice::Pull : nullptr;
    want.userdata = this;
    _mixer = pullFrom;
    _sampleRate = sampleRate;
    _scratch.resize(kBufferFrames);
    _pcm.resize(kBufferFrames * kChannels);
    // No format changes allowed: SDL converts for the hardware, the mixer always sees its own rate.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _mixer = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::Close(bool drain) {
    if (!_device) return;
    if (drain && !_mixer) {
        Uint32 bytesPerSecond = (Uint32)_sampleRate * kChannels * sizeof(int16_t);
        Uint32 limit = SDL_GetTicks() + 1000 + SDL_GetQueuedAudioSize(_device) * 1000ull / bytesPerSecond;
        while (SDL_GetQueuedAudioSize(_device) > 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), limit)) SDL_Delay(5);
        // The queue is empty once the device took its last buffer; let that buffer play too.
        SDL_Delay(1000 * kBufferFrames / (Uint32)_sampleRate + 5);
    }
    SDL_CloseAudioDevice(_device);
    _device = 0;
    _mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::ToStereo16(const float* mono, int frames) {
    if ((int)_pcm.size() < frames * kChannels) _pcm.resize((size_t)frames * kChannels);
    for (int i = 0; i < frames; ++i) {
        int16_t s = (int16_t)std::clamp((int)(mono[i] * 32767.0f), -32767, 32767);
        _pcm[2 * i] = s;
        _pcm[2 * i + 1] = s;
    }
}

void AudioDevice::Queue(const float* mono, int frames) {
    if (!_device || _mixer || frames <= 0) return;
    ToStereo16(mono, frames);
    SDL_QueueAudio(_device, _pcm.data(), (Uint32)(frames * kChannels * sizeof(int16_t)));
}

void AudioDevice::Pull(void* self, uint8_t* stream, int bytes) {
    auto* d = static_cast<AudioDevice*>(self);
    int frames = bytes / (int)(kChannels * sizeof(int16_t));
    // SDL asks for the buffer size it was opened with; grow only if a driver asks for more.
    if ((int)d->_scratch.size() < frames) d->_scratch.resize((size_t)frames);
    d->_mixer->Mix(d->_scratch.data(), frames);
    d->ToStereo16(d->_scratch.data(), frames);
    SDL_memcpy(stream, d->_pcm.data(), (size_t)frames * kChannels * sizeof(int16_t));
}

void AudioDevice::Pause(bool paused) {
    if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void AudioDevice::Lock() {
    if (_device && _mixer) SDL_LockAudioDevice(_device);
}

void AudioDevice::Unlock() {
    if (_device && _mixer) SDL_UnlockAudioDevice(_device);
}

std::string AudioDevice::driver() const {
    const char* name = _device ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}
