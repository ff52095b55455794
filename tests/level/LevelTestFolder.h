#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include "level/LevelManager.h"
#include "platform/runtime/Log.h"
#include "platform/system/DataFolder.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"

/// A fresh data folder per test (progress, remote configuration) and a catalogue that reads it.
class LevelTestFolder {
public:
    LevelTestFolder() {
        _dir = std::filesystem::temp_directory_path() /
               ("pourline-level-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        DataFolder::SetPath(_dir.string());
        Log::SetQuiet(true);
        Restart();
    }
    ~LevelTestFolder() {
        UserProgress::ResetInstance();
        LevelManager::ResetInstance();
        OrvexApp::Shutdown();
        Log::SetQuiet(false);
        std::filesystem::remove_all(_dir);
    }
    /// The game's "game_settings" as the remote configuration would send them; takes effect on Restart.
    void RemoteSettings(const std::string& json) {
        std::ofstream(_dir / "remote_config.json") << "{\"game_settings\": " << json << "}";
    }
    /// As a new start of the app: progress read again, the kit and the catalogue made again.
    void Restart() {
        UserProgress::ResetInstance();
        LevelManager::ResetInstance();
        OrvexApp::Shutdown();
        OrvexApp::init();
    }
    std::filesystem::path dir() const { return _dir; }

private:
    std::filesystem::path _dir;
};
