/*
 * Gives sound tests a fluid engine, a private data folder and helpers that read the audio
 * recorder. SetUp prepares the folder and store but leaves audio alone, so a test calls Install
 * itself, after any settings that must be in place first. Played, Rms and Peak then look at what
 * was recorded since.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "../fluid/FluidTest.h"
#include "fluid/PointEmitter.h"
#include "platform/audio/Audio.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/system/DataFolder.h"
#include "progression/UserProgress.h"
#include "sound/SoundEvents.h"

/// A headless engine with a liquid, the game's sound table and a progress store of the test's own.
class SoundTest : public FluidTest {
protected:
    void SetUp() override {
        FluidTest::SetUp();
        _dir = std::filesystem::temp_directory_path() /
               ("pourline-sound-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process id and test name keep parallel runs apart; this clears what an earlier run
        // under the same name left.
        std::filesystem::remove_all(_dir);
        ASSERT_TRUE(DataFolder::SetPath(_dir.string()));
        UserProgress::ResetInstance();
    }
    void TearDown() override {
        // Sound and store are let go before their folder is deleted, and the base engine goes
        // last.
        SoundEvents::Instance().Shutdown();
        UserProgress::ResetInstance();
        std::filesystem::remove_all(_dir);
        FluidTest::TearDown();
    }

    void Install(AudioOptions options = {}) {
        std::string error;
        ASSERT_TRUE(SoundEvents::Instance().Install(SoundTable::DefaultPath(), options, &error)) << error;
        // Rms and Peak depend on this, as they read the captured mix.
        Audio::Recorder().CaptureMix(true);
    }

    static PointEmitter* MakeTap(int perSecond) {
        GameObject* o = GameObject::Create("Tap");
        o->transform()->SetPosition({0, 100, 0});
        o->AddComponent<CircleCollider2D>()->SetRadius(2);
        PointEmitter* tap = o->AddComponent<PointEmitter>();
        tap->particlePerSecond = perSecond;
        tap->emit = true;
        return tap;
    }

    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const AudioRecord& r : Audio::Recorder().plays()) names.push_back(r.clip);
        return names;
    }

    /// Root mean square of the recorded mix between two times in seconds.
    static float Rms(float from, float to) {
        const std::vector<float>& mix = Audio::Recorder().mix();
        // Times past the end are cut to the mix length. At 48000 samples a second, 1.0 to 1.5 s
        // covers indexes 48000 up to 72000.
        size_t a = std::min(mix.size(), (size_t)(from * Audio::SampleRate()));
        size_t b = std::min(mix.size(), (size_t)(to * Audio::SampleRate()));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += (double)mix[i] * mix[i];
        // An empty range gives 0 and avoids a division by zero.
        return b > a ? (float)std::sqrt(sum / (double)(b - a)) : 0.0f;
    }

    static float Peak() {
        float peak = 0;
        for (float s : Audio::Recorder().mix()) peak = std::max(peak, std::fabs(s));
        return peak;
    }

    std::filesystem::path _dir;
};
