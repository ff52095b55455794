#pragma once
#include <gtest/gtest.h>
#include "platform/engine/EngineContext.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"

/// A fresh headless engine per test: scenes, components and routines of one test never reach another.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        SceneManager::Install();
        SceneWorld::Install();
    }
    void TearDown() override { ResetEngine(); }
    /// Forgets what earlier tests left, as a fresh process has it (the game's part too, in the game's
    /// test programs). For fixtures that install a different set of engine parts in their own SetUp.
    static void ResetEngine() { EngineContext::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App::Instance().RunFrame(App::kFixedFrameTime);
    }
};
