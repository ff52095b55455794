#include "platform/audio/AudioClip.h"
#include <vector>
#include <SDL.h>
#include <fmt/format.h>
#include "platform/system/Files.h"

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, int sampleRate, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return std::shared_ptr<AudioClip>();
    };
    std::string bytes, readError;
    if (!Files::ReadAll(path, bytes, &readError, Files::kMaxSoundBytes)) {
        if (error) *error = readError;
        return nullptr;
    }
    SDL_AudioSpec wavSpec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1, &wavSpec, &data, &length)) return fail(SDL_GetError());
    const int bytesPerFrame = (int)(SDL_AUDIO_BITSIZE(wavSpec.format) / 8) * wavSpec.channels;
    // A few bytes at a very low rate last for hours once resampled: judge the sound by its length in time.
    const double seconds = bytesPerFrame > 0 && wavSpec.freq > 0 ? (double)(length / bytesPerFrame) / wavSpec.freq : 0;
    if (seconds > kMaxSeconds) {
        SDL_FreeWAV(data);
        return fail(fmt::format("lasts {:.0f} s ({} Hz), more than the {:.0f} s a sound can", seconds, wavSpec.freq, kMaxSeconds));
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(wavSpec.format, wavSpec.channels, wavSpec.freq, AUDIO_F32SYS, 1, sampleRate);
    if (!stream) {
        SDL_FreeWAV(data);
        return fail(SDL_GetError());
    }
    // SDL's resampler keeps back its last stretch even when flushed: feed silence after the sound and cut
    // the result to the sound's own length.
    const int frameBytes = (int)(SDL_AUDIO_BITSIZE(wavSpec.format) / 8) * wavSpec.channels;
    const size_t wanted = frameBytes > 0 ? (size_t)((double)(length / frameBytes) * sampleRate / wavSpec.freq + 0.5) : 0;
    std::vector<Uint8> padding((size_t)frameBytes * 4096, wavSpec.silence);
    bool converted = SDL_AudioStreamPut(stream, data, (int)length) == 0 &&
                     SDL_AudioStreamPut(stream, padding.data(), (int)padding.size()) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    SDL_FreeWAV(data);
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = sampleRate;
    // The stream hands out what it has converted in pieces; take them until it is empty.
    float piece[1024];
    for (int got; converted && (got = SDL_AudioStreamGet(stream, piece, sizeof piece)) != 0;) {
        if (got < 0) converted = false;
        else clip->samples.insert(clip->samples.end(), piece, piece + got / sizeof(float));
    }
    SDL_FreeAudioStream(stream);
    if (clip->samples.size() > wanted) clip->samples.resize(wanted);
    if (!converted) return fail(std::string("cannot convert: ") + SDL_GetError());
    if (clip->samples.empty()) return fail("holds no samples");
    return clip;
}
