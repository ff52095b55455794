#include "platform/audio/Audio.h"
#include <cassert>
#include <cmath>
#include <map>
#include <optional>
#include <SDL.h>
#include "platform/audio/AudioDevice.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

namespace {
struct State {
    AudioOptions options;
    std::optional<Mixer> mixer;
    AudioDevice device;
    bool pulled = false;  // SDL's thread mixes (realtime); otherwise Advance does
    bool muted = false;
    bool initialised = false;
    int generation = 0;   // the frame hook of an earlier Init does nothing
    double owed = 0;      // fraction of a sample carried between frames
    std::vector<float> block;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    AudioRecorder recorder;
};
State g;

/// Holds SDL's audio thread off the mixer for the scope.
struct MixerLock {
    // Takes effect only while an open device pulls from the mixer; with a queued device or none,
    // Lock and Unlock do nothing.
    MixerLock() { g.device.Lock(); }
    ~MixerLock() { g.device.Unlock(); }
};
} // namespace

void Audio::Init(const AudioOptions& options) {
    Shutdown();
    g.options = options;
    g.mixer.emplace(options.sampleRate, options.maxVoices);
    g.muted = false;
    g.owed = 0;
    // A new run records from scratch, with the mix capture off until asked for again.
    g.recorder = AudioRecorder{};
    g.initialised = true;
    std::string error;
    if (options.realtime) {
        g.pulled = g.device.Open(options.sampleRate, &*g.mixer, &error);
        if (!g.pulled) Log::Debug("sound: no sound device ({}); the game is silent", error);
    } else {
        g.pulled = false;
        // Only into a file: a headless run (tests, replays) must not play aloud through a driver that
        // happens to be chosen in the environment.
        const char* driver = SDL_getenv("SDL_AUDIODRIVER");
        if (driver && SDL_strcasecmp(driver, "disk") == 0 && !g.device.Open(options.sampleRate, nullptr, &error))
            Log::Warning("sound: cannot open SDL's disk sound driver: {}", error);
    }
    App::Instance().AddHook(FramePhase::Cleanup, [generation = ++g.generation] {
        if (generation == g.generation) Advance(Time::deltaTime);
    });
    // A game in the background is silent; its voices wait where they were.
    App::Instance().AddPauseListener([generation = g.generation](bool paused) {
        if (generation == g.generation && g.pulled) g.device.Pause(paused);
    });
}

void Audio::Shutdown() {
    if (!g.initialised) return;
    {
        MixerLock lock;
        g.mixer->StopAll();
    }
    // Must come before the mixer is reset, since the callback may use it until the device closes.
    // Only queued sound is drained.
    g.device.Close(!g.pulled);
    g.pulled = false;
    g.mixer.reset();
    g.clips.clear();
    g.initialised = false;
}

bool Audio::IsInitialised() { return g.initialised; }

void Audio::AddClip(std::shared_ptr<AudioClip> clip) {
    assert(clip);
    // Copied first because the clip pointer is moved from below.
    std::string name = clip->name;
    MixerLock lock;  // a playing voice of the replaced clip keeps its own reference
    g.clips[name] = std::move(clip);
}

bool Audio::HasClip(const std::string& name) { return g.clips.count(name) > 0; }

AudioVoice Audio::Play(const std::string& clip, const VoiceParams& params) {
    if (!g.initialised || g.muted) return {};
    auto it = g.clips.find(clip);
    if (it == g.clips.end()) return {};
    uint32_t id;
    {
        MixerLock lock;
        id = g.mixer->Play(it->second, params);
    }
    if (!g.options.realtime) {
        // An id of 0 means the mixer refused the voice. Muted and unknown-clip calls returned
        // earlier, so they are not counted as refusals.
        if (id) g.recorder.AddPlay({Time::frameCount, clip, params.volume, params.pitch, params.loop});
        else g.recorder.AddRefused();
    }
    return {id};
}

void Audio::Stop(AudioVoice voice) {
    if (!g.initialised || !voice) return;
    MixerLock lock;
    g.mixer->Stop(voice.id);
}

void Audio::SetVolume(AudioVoice voice, float volume) {
    if (!g.initialised || !voice) return;
    MixerLock lock;
    g.mixer->SetVolume(voice.id, volume);
}

void Audio::SetPitch(AudioVoice voice, float pitch) {
    if (!g.initialised || !voice) return;
    MixerLock lock;
    g.mixer->SetPitch(voice.id, pitch);
}

bool Audio::IsPlaying(AudioVoice voice) {
    if (!g.initialised || !voice) return false;
    MixerLock lock;
    return g.mixer->IsPlaying(voice.id);
}

int Audio::ActiveVoices() {
    if (!g.initialised) return 0;
    MixerLock lock;
    return g.mixer->ActiveVoices();
}

void Audio::SetMasterVolume(float volume) {
    if (!g.initialised) return;
    MixerLock lock;
    g.mixer->SetMasterVolume(volume);
}

float Audio::MasterVolume() { return g.initialised ? g.mixer->MasterVolume() : 1.0f; }

void Audio::SetMuted(bool muted) {
    g.muted = muted;
    if (!g.initialised || !muted) return;
    MixerLock lock;
    g.mixer->StopAll();
}

bool Audio::IsMuted() { return g.muted; }

bool Audio::HasDevice() { return g.device.isOpen(); }

AudioRecorder& Audio::Recorder() { return g.recorder; }

int Audio::SampleRate() { return g.options.sampleRate; }

void Audio::Advance(float seconds) {
    // A realtime run whose device failed to open has g.pulled false, so it is still mixed here by
    // the game clock.
    if (!g.initialised || g.pulled || seconds <= 0) return;
    // At 44100 Hz, a 0.016 s frame owes 705.6 samples: 705 are mixed and 0.6 carried. The next
    // frame owes 706.2 and mixes 706, so rounding never builds up into drift.
    g.owed += (double)seconds * g.options.sampleRate;
    int frames = (int)std::floor(g.owed);
    g.owed -= frames;
    if (frames <= 0) return;
    if ((int)g.block.size() < frames) g.block.resize((size_t)frames);
    g.mixer->Mix(g.block.data(), frames);
    g.recorder.AddMix(g.block.data(), frames);
    g.device.Queue(g.block.data(), frames);
}
