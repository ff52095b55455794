/*
 * Mixed samples are appended only while capture is on, and clearing leaves that switch unchanged.
 */
#include "platform/audio/AudioRecorder.h"

void AudioRecorder::Clear() {
    _plays.clear();
    _refused = 0;
    _mix.clear();
}

void AudioRecorder::AddMix(const float* samples, int count) {
    if (_captureMix) _mix.insert(_mix.end(), samples, samples + count);
}
