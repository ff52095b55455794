#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Mixer;

/// The SDL side of sound: one output device, stereo 16-bit. Either SDL's audio thread pulls from a
/// mixer as the device plays (window runs: lowest latency, keeps playing through a stalled frame), or
/// the caller pushes finished sound with Queue (headless runs, paced by the game clock, e.g. into SDL's
/// `disk` driver).
class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() { Close(false); }

    /// Opens the default output of the driver SDL picks (SDL_AUDIODRIVER chooses one). With `pullFrom`,
    /// the mixer is called on SDL's thread: Lock around every other use of it. False with SDL's reason.
    bool Open(int sampleRate, Mixer* pullFrom, std::string* error);
    /// With `drain`, first lets queued sound play out (waiting at most its length plus a second).
    void Close(bool drain);
    bool isOpen() const { return _device != 0; }
    /// Pushes mono samples in -1..1; they play after what is queued already.
    void Queue(const float* mono, int frames);
    void Lock();
    void Unlock();
    /// Holds the device silent (the app went to the background) and lets it play again.
    void Pause(bool paused);
    /// The SDL driver in use ("pulseaudio", "disk", ...), or "".
    std::string driver() const;

private:
    static void Pull(void* self, uint8_t* stream, int bytes);
    void ToStereo16(const float* mono, int frames);

    uint32_t _device = 0;
    int _sampleRate = 0;
    Mixer* _mixer = nullptr;
    std::vector<float> _scratch;
    std::vector<int16_t> _pcm;
};
