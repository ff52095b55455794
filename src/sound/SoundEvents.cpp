#include "sound/SoundEvents.h"
#include <algorithm>
#include <cmath>
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/system/Assets.h"
#include "platform/ui/Button.h"
#include "progression/UserProgress.h"
#include "sound/SoundRecipes.h"

namespace {
// Seconds the pour level takes to follow the taps: long enough to hide the frame-to-frame jitter of
// whole particles, short enough that the pour stops with the tap.
constexpr float kPourSmoothing = 0.1f;
// Below this level the pour falls silent; after kPourStopAfter seconds of silence the voice is freed.
constexpr float kPourSilent = 0.02f;
constexpr float kPourStopAfter = 0.5f;
} // namespace

SoundEvents& SoundEvents::Instance() {
    static SoundEvents instance;
    return instance;
}

bool SoundEvents::Install(const std::string& tablePath, const AudioOptions& options, std::string* error) {
    std::optional<SoundTable> table = SoundTable::Load(tablePath, SoundRecipes::Has, error);
    if (!table) return false;
    return Install(*table, options, error);
}

bool SoundEvents::Install(const SoundTable& table, AudioOptions options, std::string* error) {
    Shutdown();
    options.maxVoices = table.maxVoices;
    Audio::Init(options);
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const std::string& sound = table.entries[i].sound;
        if (Audio::HasClip(sound)) continue;
        std::shared_ptr<AudioClip> clip;
        if (SoundRecipes::Has(sound)) {
            clip = SoundRecipes::Make(sound, Audio::SampleRate());
        } else {
            std::string why;
            clip = AudioClip::LoadWav(Assets::Path(sound), Audio::SampleRate(), &why);
            if (!clip) {
                std::string message = table.file + ", events." + std::string(kSoundEventNames[i]) +
                                      ", field \"sound\": " + why;
                Log::Error("{}", message);
                if (error) *error = message;
                Audio::Shutdown();
                return false;
            }
        }
        clip->name = sound;
        Audio::AddClip(clip);
    }
    _table = table;
    _played.fill(false);
    _emittedThisFrame = 0;
    _pourLevel = 0;
    _pourQuietFor = 0;
    _pourVoice = {};
    _random = AudioRandom();
    Audio::SetMuted(!SoundEnabled());
    Button::SetClickListener([this] { Play(SoundEvent::ButtonClick); });
    // After Update, where the taps pour, and before the audio layer mixes the frame.
    App::Instance().AddHook(FramePhase::LateUpdate, [this, generation = ++_generation] {
        if (generation == _generation) UpdatePour();
    });
    return true;
}

void SoundEvents::Shutdown() {
    if (!_table) return;
    _table.reset();
    Button::SetClickListener(nullptr);
    Audio::Shutdown();
}

float SoundEvents::SemitonesToPitch(float semitones) const { return std::exp2(semitones / 12.0f); }

void SoundEvents::Play(SoundEvent event, int step) {
    if (!_table || event == SoundEvent::Pour) return;
    const size_t i = (size_t)event;
    const SoundTableEntry& e = _table->entries[i];
    if (_played[i] && Time::time - _lastPlay[i] < e.cooldown) return;
    float semitones = e.pitch + e.pitchStep * (float)std::clamp(step, 0, e.maxSteps);
    if (e.pitchVariation > 0) semitones += _random.Range(-e.pitchVariation, e.pitchVariation);
    VoiceParams params;
    params.volume = e.volume;
    params.pitch = SemitonesToPitch(semitones);
    params.loop = e.loop;
    params.maxInstances = e.maxInstances;
    if (Audio::Play(e.sound, params)) {
        _played[i] = true;
        _lastPlay[i] = Time::time;
    }
}

void SoundEvents::OnParticlesEmitted(int count) { _emittedThisFrame += std::max(count, 0); }

void SoundEvents::UpdatePour() {
    if (!_table) return;
    const float dt = Time::deltaTime;
    const float rate = dt > 0 ? (float)_emittedThisFrame / dt : 0;
    _emittedThisFrame = 0;
    const float target = std::clamp(rate / kFullPourRate, 0.0f, 1.0f);
    _pourLevel += (target - _pourLevel) * std::min(1.0f, dt / kPourSmoothing);
    _pourQuietFor = _pourLevel < kPourSilent ? _pourQuietFor + dt : 0;

    const SoundTableEntry& e = (*_table)[SoundEvent::Pour];
    if (_pourQuietFor > kPourStopAfter) {
        Audio::Stop(_pourVoice);
        _pourVoice = {};
        return;
    }
    if (_pourLevel < kPourSilent) {
        Audio::SetVolume(_pourVoice, 0);
        return;
    }
    if (!Audio::IsPlaying(_pourVoice)) {
        VoiceParams params;
        params.volume = 0;  // glides up from silence below
        params.pitch = SemitonesToPitch(e.pitch);
        params.loop = true;
        params.maxInstances = 1;
        _pourVoice = Audio::Play(e.sound, params);
    }
    // Loudness in proportion to the square root of the flow: a trickle is still heard, a flood is not
    // deafening. A stronger flow also sounds a little higher, as a fuller stream does.
    Audio::SetVolume(_pourVoice, e.volume * std::sqrt(_pourLevel));
    Audio::SetPitch(_pourVoice, SemitonesToPitch(e.pitch) * (0.94f + 0.12f * _pourLevel));
}

bool SoundEvents::SoundEnabled() const { return UserProgress::Instance().EnableSound(); }

void SoundEvents::SetSoundEnabled(bool on) {
    UserProgress::Instance().SetEnableSound(on);
    Audio::SetMuted(!on);
}
