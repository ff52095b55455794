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
        App::Instance().Reset();
        SceneManager::Reset();
        SceneWorld::Reset();
        RoutineScheduler::Clear();
        Time::Reset();
        Input::Reset();
        SceneManager::Install();
        SceneWorld::Install();
    }
    void TearDown() override {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        SceneWorld::Reset();
        App::Instance().Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App::Instance().RunFrame(App::kFixedFrameTime);
    }
};
