#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/Mixer.h"

struct AudioOptions {
    /// Play through the system's sound device as it asks for sound (window runs). Otherwise the mixer is
    /// paced by the game clock, one frame's worth of sound per frame, and what starts is recorded.
    bool realtime = false;
    int sampleRate = 48000;
    int maxVoices = 16;
};

/// A playing voice; the default value is none.
struct AudioVoice {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// The engine's sound: named clips, voices with volume and pitch, a master volume and a mute.
///
/// Built on SDL2's own audio with a mixer of ours rather than on SDL2_mixer: the game needs a pitch per
/// voice (SDL2_mixer has none), a voice limit with a limiter behind it, and mixing paced by the game
/// clock so headless runs are deterministic and can be recorded; what SDL2_mixer adds beyond that
/// (decoders for compressed files, music streaming) the game does not use, since its sounds are made by code.
///
/// Devices: a realtime run opens the system's default output and mixes on SDL's audio thread; when
/// there is none, it plays nothing and goes on. A headless run plays nothing, except into a file when
/// SDL_AUDIODRIVER is "disk" (SDL writes what a player would hear to SDL_DISKAUDIOFILE): then each
/// frame's sound is pushed to that device. Headless runs record every sound started (Recorder).
///
/// Muting stops what plays, and while muted Play starts (and records) nothing. While the app is paused
/// (in the background) a realtime device is held silent. Main thread only.
class Audio {
public:
    /// Starts the layer and hooks the game-clock mixing into the app's frame (after the frame's other
    /// work, so sounds started in a frame are heard from that frame on).
    static void Init(const AudioOptions& options);
    /// Stops every voice, closes the device (a headless device first plays out what it was given) and
    /// forgets the clips.
    static void Shutdown();
    static bool IsInitialised();

    /// Adds or replaces a clip under its name.
    static void AddClip(std::shared_ptr<AudioClip> clip);
    static bool HasClip(const std::string& name);

    /// Starts the named clip; none when muted, when the name is unknown, or when a voice limit refuses it.
    static AudioVoice Play(const std::string& clip, const VoiceParams& params = {});
    static void Stop(AudioVoice voice);
    static void SetVolume(AudioVoice voice, float volume);
    static void SetPitch(AudioVoice voice, float pitch);
    static bool IsPlaying(AudioVoice voice);
    static int ActiveVoices();

    static void SetMasterVolume(float volume);
    static float MasterVolume();
    static void SetMuted(bool muted);
    static bool IsMuted();

    /// Whether sound reaches a device (a realtime output, or a headless one such as `disk`).
    static bool HasDevice();
    /// What the current (or last) headless run started: cleared by Init (mix capture off again), kept
    /// through Shutdown.
    static AudioRecorder& Recorder();
    static int SampleRate();

    /// Mixes `seconds` of sound when the mixer is paced by the game clock; the frame hook calls it with
    /// the frame time.
    static void Advance(float seconds);
};
