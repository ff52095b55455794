#include "sound/SoundRecipes.h"
#include <algorithm>
#include <functional>
#include <map>
#include "platform/audio/Synth.h"

namespace {
// Hz. The game's notes, C major pentatonic.
constexpr float E3 = 164.81f, A3 = 220.00f, C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, C6 = 1046.50f,
                E6 = 1318.51f, G6 = 1567.98f, A6 = 1760.00f, C7 = 2093.00f, E7 = 2637.02f;

SynthEnvelope Env(float attack, float hold, float decay) { return {attack, hold, decay}; }

// Harmonic mixes, brightest last. None reaches the buzz of a square or saw wave.
const std::vector<SynthPartial> kPure;  // a plain sine
const std::vector<SynthPartial> kBell{{1, 1}, {2, 0.18f}, {3, 0.06f}};
const std::vector<SynthPartial> kBright{{1, 1}, {2, 0.3f}, {4, 0.08f}};
const std::vector<SynthPartial> kGlass{{1, 1}, {2.76f, 0.25f}, {5.4f, 0.08f}};  // a struck glass's partials
const std::vector<SynthPartial> kHorn{{1, 1}, {2, 0.35f}, {3, 0.15f}, {4, 0.06f}};
const std::vector<SynthPartial> kWarm{{1, 1}, {2, 0.3f}, {3, 0.08f}};

SynthTone Note(float start, float frequency, SynthEnvelope envelope, const std::vector<SynthPartial>& partials,
               float gain = 1) {
    SynthTone t;
    t.start = start;
    t.frequency = frequency;
    t.envelope = envelope;
    t.partials = partials;
    t.gain = gain;
    return t;
}

SynthTone Glide(float start, float from, float to, float glide, SynthEnvelope envelope,
                const std::vector<SynthPartial>& partials, float gain = 1) {
    SynthTone t = Note(start, from, envelope, partials, gain);
    t.frequencyEnd = to;
    t.glide = glide;
    return t;
}

SynthNoise Noise(float start, float from, float to, float q, SynthEnvelope envelope, float gain) {
    SynthNoise n;
    n.start = start;
    n.frequency = from;
    n.frequencyEnd = to;
    n.q = q;
    n.envelope = envelope;
    n.gain = gain;
    return n;
}

// A stream of liquid: soft low noise with a little hiss, and bubbles (short rising sines) scattered
// through it. Made longer than it plays and crossfaded into its own start, so it loops without a seam.
void Pour(Synth& s) {
    const float length = 3.0f;
    SynthNoise body = Noise(0, 650, 0, 0.7f, Env(0.01f, length, 0.05f), 0.5f);
    body.lowPass = true;
    s.Add(body);
    s.Add(Noise(0, 520, 0, 1.0f, Env(0.01f, length, 0.05f), 0.3f));
    s.Add(Noise(0, 1500, 0, 2.0f, Env(0.01f, length, 0.05f), 0.06f));
    AudioRandom r(7);
    for (int i = 0; i < 30; ++i) {
        float f = r.Range(480, 1000);
        s.Add(Glide(r.Range(0, length - 0.1f), f, f * 1.6f, 0.04f, Env(0.003f, 0, 0.06f), kPure, r.Range(0.2f, 0.4f)));
    }
    s.Normalize(0.6f);
    s.MakeLoop(0.5f);
}

// A fly bursting: a round body that drops in pitch, with a tiny breath of noise for the snap.
void Pop(Synth& s) {
    s.Add(Glide(0, 620, 170, 0.09f, Env(0.002f, 0, 0.14f), {{1, 1}, {2, 0.25f}}));
    s.Add(Noise(0, 2200, 0, 0.8f, Env(0.001f, 0, 0.03f), 0.5f));
    s.Normalize(0.8f);
}

// A coin: two bell notes a fourth apart, ding-ding.
void Chime(Synth& s) {
    s.Add(Note(0, G6, Env(0.002f, 0, 0.35f), kBell));
    s.Add(Note(0.075f, C7, Env(0.002f, 0, 0.55f), kBell));
    s.Normalize(0.55f);
}

// A key: a quick rising arpeggio, brighter partials and a breath of shimmer.
void KeyChime(Synth& s) {
    const float notes[] = {C6, E6, G6, C7};
    for (int i = 0; i < 4; ++i) s.Add(Note(0.055f * i, notes[i], Env(0.002f, 0, i == 3 ? 0.7f : 0.45f), kBright));
    s.Add(Noise(0.16f, 6000, 0, 2.0f, Env(0.01f, 0, 0.3f), 0.05f));
    s.Normalize(0.55f);
}

// A crystal: three glassy notes with a slow shimmer of vibrato.
void Glass(Synth& s) {
    const float notes[] = {E6, A6, E7};
    for (int i = 0; i < 3; ++i) {
        SynthTone t = Note(0.07f * i, notes[i], Env(0.002f, 0, 0.7f), kGlass);
        t.vibratoHz = 6;
        t.vibratoDepth = 0.002f;
        s.Add(t);
    }
    s.Normalize(0.5f);
}

// Wind: a band of noise that swells while its centre rises, with a darker band under it.
void Whoosh(Synth& s) {
    s.Add(Noise(0, 300, 1600, 1.4f, Env(0.35f, 0.05f, 0.65f), 1.0f));
    s.Add(Noise(0, 150, 500, 0.7f, Env(0.35f, 0.05f, 0.65f), 0.5f));
    s.Normalize(0.5f);
}

// A stroke turning solid: a very short, quiet wooden tick.
void Tick(Synth& s) {
    s.Add(Glide(0, 1750, 1300, 0.02f, Env(0.001f, 0, 0.04f), kPure));
    s.Add(Noise(0, 4000, 0, 1.0f, Env(0.001f, 0, 0.012f), 0.3f));
    s.Normalize(0.35f);
}

// A button: a soft click that falls a little in pitch.
void Click(Synth& s) {
    s.Add(Glide(0, 1100, 750, 0.03f, Env(0.001f, 0, 0.06f), {{1, 1}, {2, 0.2f}}));
    s.Add(Note(0, 2200, Env(0.001f, 0, 0.01f), kPure, 0.2f));
    s.Normalize(0.45f);
}

// A completed level: C-E-G climbing to a held C major chord with a gentle vibrato, and a sparkle on top.
void Fanfare(Synth& s) {
    const float run[] = {C5, E5, G5};
    for (int i = 0; i < 3; ++i) s.Add(Note(0.13f * i, run[i], Env(0.01f, 0.06f, 0.35f), kHorn, 0.8f));
    const float chord[] = {C5, E5, G5, C6};
    for (float f : chord) {
        SynthTone t = Note(0.42f, f, Env(0.02f, 0.35f, 1.2f), kHorn, 0.6f);
        t.vibratoHz = 5.5f;
        t.vibratoDepth = 0.003f;
        s.Add(t);
    }
    s.Add(Note(0.42f, G6, Env(0.002f, 0, 0.6f), kBell, 0.2f));
    s.Normalize(0.7f);
}

// A failed level: two soft low notes falling a fourth, the second sagging a little.
void LowTone(Synth& s) {
    s.Add(Note(0, A3, Env(0.02f, 0.1f, 0.5f), kWarm));
    s.Add(Glide(0.32f, E3, E3 * 0.96f, 0.8f, Env(0.02f, 0.15f, 0.9f), kWarm));
    s.Normalize(0.55f);
}

// One coin of the fly-in landing: a short bright ting (the table raises its pitch as the coins count up).
void CoinTing(Synth& s) {
    s.Add(Note(0, E6, Env(0.001f, 0, 0.15f), {{1, 1}, {2, 0.12f}}));
    s.Add(Note(0.03f, A6, Env(0.001f, 0, 0.12f), kPure, 0.5f));
    s.Normalize(0.45f);
}

struct Recipe {
    float seconds;
    std::function<void(Synth&)> make;
};

const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"pour", {3.1f, Pour}},       {"pop", {0.25f, Pop}},          {"chime", {0.65f, Chime}},
        {"key", {0.9f, KeyChime}},    {"crystal", {0.9f, Glass}},     {"whoosh", {1.1f, Whoosh}},
        {"tick", {0.06f, Tick}},      {"click", {0.08f, Click}},      {"fanfare", {2.0f, Fanfare}},
        {"low_tone", {1.4f, LowTone}}, {"coin_ting", {0.2f, CoinTing}},
    };
    return recipes;
}
} // namespace

const std::vector<std::string>& SoundRecipes::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, recipe] : Recipes()) n.push_back(name);
        return n;
    }();
    return names;
}

bool SoundRecipes::Has(const std::string& name) { return Recipes().count(name) > 0; }

std::shared_ptr<AudioClip> SoundRecipes::Make(const std::string& name, int sampleRate) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return nullptr;
    Synth synth(it->second.seconds, sampleRate);
    it->second.make(synth);
    return synth.Build(name);
}
