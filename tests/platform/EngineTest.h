#pragma once
#include <gtest/gtest.h>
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
    void TearDown() override {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        SceneWorld::Reset();
        App::Instance().Reset();
    }
    /// Forgets what earlier tests left: the app's hooks, scenes, objects, routines, clock and input. For
    /// fixtures that install a different set of engine parts in their own SetUp.
    static void ResetEngine() {
        App::Instance().Reset();
        SceneManager::Reset();
        SceneWorld::Reset();
        RoutineScheduler::Clear();
        Time::Reset();
        Input::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App::Instance().RunFrame(App::kFixedFrameTime);
    }
};
