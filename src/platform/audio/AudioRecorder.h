#pragma once
#include <string>
#include <vector>

/// One sound that started playing.
struct AudioRecord {
    int frame = 0;  ///< Time::frameCount when it started
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

/// What would have played in a run without a sound device (headless, tests): the sounds started, in
/// order, the requests the voice limit refused, and on request the mixed stream itself.
class AudioRecorder {
public:
    const std::vector<AudioRecord>& plays() const { return _plays; }
    /// Requests refused because the voice limit or the clip's instance limit was reached.
    int refused() const { return _refused; }
    /// The mixed mono stream at the mixer's rate, kept while CaptureMix is on.
    const std::vector<float>& mix() const { return _mix; }

    void CaptureMix(bool on) { _captureMix = on; }
    void Clear();

    void AddPlay(AudioRecord record) { _plays.push_back(std::move(record)); }
    void AddRefused() { ++_refused; }
    void AddMix(const float* samples, int count);

private:
    std::vector<AudioRecord> _plays;
    int _refused = 0;
    bool _captureMix = false;
    std::vector<float> _mix;
};
