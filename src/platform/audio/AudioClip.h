#pragma once
#include <memory>
#include <string>
#include <vector>

/// A sound ready to play: mono samples in -1..1 at `sampleRate` Hz.
class AudioClip {
public:
    std::string name;
    std::vector<float> samples;
    int sampleRate = 48000;

    float seconds() const { return sampleRate > 0 ? (float)samples.size() / (float)sampleRate : 0.0f; }

    /// The longest sound a file may hold, in seconds: five minutes of mono floats is 58 MB at 48 kHz.
    static constexpr double kMaxSeconds = 300;

    /// Reads a WAV file (any format SDL reads) and converts it to mono at `sampleRate`; none with a
    /// message naming the file when it cannot be read or lasts longer than kMaxSeconds.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, int sampleRate, std::string* error);
};
