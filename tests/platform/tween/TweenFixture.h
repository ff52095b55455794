#pragma once
#include <functional>
#include <string>
#include <vector>
#include "../EngineTest.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/IColorTarget.h"
#include "platform/tween/Tween.h"

/// A component with a colour, as sprite renderers and UI images will have.
class Swatch : public ComponentOf<Swatch>, public IColorTarget {
public:
    ColorF GetColor() const override { return color; }
    void SetColor(ColorF c) override { color = c; }
    ColorF color;
};

/// A headless engine with the tween phase installed, on the fixed 1/60 s clock. Work that a game would do
/// in a component's Update is queued with AtFrame, so tweens are created inside a frame, as in the game.
class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tween::Clear();
        Tween::Init();
        Tween::Install();
        App::Instance().AddHook(FramePhase::Update, [this] {
            for (auto& [frame, fn] : _scheduled)
                if (frame == Time::frameCount && fn) std::exchange(fn, nullptr)();
        });
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) logged.push_back(line);
        });
    }
    void TearDown() override {
        Log::SetListener(nullptr);
        Tween::Clear();
        EngineTest::TearDown();
    }
    /// Runs fn in the Update phase of that frame (frames count from 1).
    void AtFrame(int frame, std::function<void()> fn) { _scheduled.emplace_back(frame, std::move(fn)); }
    /// Runs frames up to and including `frame`.
    void RunTo(int frame) { Frames(frame - Time::frameCount); }

    std::vector<std::string> logged;

private:
    std::vector<std::pair<int, std::function<void()>>> _scheduled;
};
