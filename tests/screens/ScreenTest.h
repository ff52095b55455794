#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "../platform/ui/UiTest.h"
#include "platform/kit/LocalKit.h"
#include "platform/runtime/Log.h"
#include "platform/scene/Scene.h"
#include "platform/system/DataFolder.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/ScreenComponents.h"
#include "screens/ScreenFiles.h"
#include "screens/ScreenHost.h"

/// What the screens see of the game in these tests: 45 levels, level 27 played, and a record of the calls.
class FakeHost : public ComponentOf<FakeHost>, public ScreenHost {
public:
    Level current;
    int lockedFrom = 27;      ///< index of the first locked level
    int availableBelow = 45;  ///< levels from this index on have no level file
    int nextLevelLoads = 0;
    std::vector<std::string> levelsLoaded;
    std::vector<const Skin*> skinsApplied;

    FakeHost() {
        current.name = "level_027";
        current.number = 27;
        current.current = true;
    }
    Level CurrentLevel() const override { return current; }
    std::vector<Level> Levels() const override {
        std::vector<Level> out;
        for (int i = 0; i < 45; ++i) {
            Level l;
            l.name = "level_" + std::to_string(1000 + i + 1).substr(1);
            l.number = i + 1;
            l.completed = i < 26;
            l.current = i == 26;
            l.locked = i >= lockedFrom;
            l.available = i < availableBelow;
            out.push_back(l);
        }
        return out;
    }
    void LoadNextLevel() override { ++nextLevelLoads; }
    void LoadLevel(const std::string& name) override { levelsLoaded.push_back(name); }
    void ApplySkin(const Skin& skin) override { skinsApplied.push_back(&skin); }
    void StopConfetti() override {}
    void PlayCoinsEffect(Vec2 screen) override { coinsEffects.push_back(screen); }
    void PlayGiftOpenEffects(Vec2 screen) override { giftEffects.push_back(screen); }
    bool UnlockedBuild() const override { return false; }
    /// Where the effects were asked for, screen pixels.
    std::vector<Vec2> coinsEffects, giftEffects;
};

/// Every screen file loaded headless into one scene, over a fresh data folder and a catalogue of plain
/// skins (12 coins, 9 chest, 11 advert, 7 daily), with the local kit granting rewarded adverts.
class ScreenTest : public UiTest {
protected:
    /// Beside the screens, in their scene.
    FakeHost* host = nullptr;
    std::filesystem::path dir;

    void SetUp() override {
        UiTest::SetUp();
        Tween::Init();
        Tween::Install();
        RegisterUiComponents();
        RegisterScreenComponents();
        dir = std::filesystem::temp_directory_path() /
              ("pourline-screens-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(DataFolder::SetPath(dir.string()));
        UserProgress::ResetInstance();
        Log::SetQuiet(true);
        OrvexApp::Shutdown();
        OrvexApp::SetRewardedGranted(true);
        OrvexApp::init();
        // Headless answers at once on the next frame, as the game's headless runs do.
        if (auto* local = dynamic_cast<LocalKit*>(&OrvexApp::Kit())) local->SetAdvertsOnScreen(false);
        App::Instance().AddHook(FramePhase::Update, &OrvexApp::Tick);
        SkinsManager::ResetInstance();
        SkinFile::Lists lists;
        auto fill = [](std::vector<std::shared_ptr<Skin>>& list, int n) {
            for (int i = 0; i < n; ++i) list.push_back(std::make_shared<Skin>());
        };
        fill(lists.coinsSkins, 12);
        fill(lists.chestSkins, 9);
        fill(lists.rewardedSkins, 11);
        fill(lists.dailySkins, 7);
        SkinsManager::Instance().SetLists(std::move(lists));
        const OrvexGameConfig& config = OrvexApp::GameConfig();
        SkinsManager::Instance().OnStart(config.RewardedSkinCounts(), config.use_daily_skins > 0, false);
        Scene* scene = SceneManager::CreateScene("screens");
        host = GameObject::Create("Host", scene)->AddComponent<FakeHost>();
        std::string error;
        ASSERT_TRUE(ScreenFiles::Load(*scene, &error)) << error;
        Frames(1);
        ScreenFiles::HideAll();
    }
    void TearDown() override {
        Tween::Clear();
        OrvexApp::Shutdown();
        UiTest::TearDown();
        SkinsManager::ResetInstance();
        UserProgress::ResetInstance();
        Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }
    void Seconds(float s) { Frames((int)(s * 60 + 0.5f)); }
    /// The object at `path` ("ChestRoom/Next"), failing the test when missing.
    static GameObject* At(const std::string& path) {
        size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        GameObject* root = nullptr;
        GameObject::ForEachLoadedObject(true, [&](const GameObject& o) {
            if (!root && !o.transform()->parent() && o.name == rootName) root = const_cast<GameObject*>(&o);
        });
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    static bool Shown(const std::string& path) {
        GameObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    /// Presses the button at `path` as a click would; false when it is missing, hidden or greyed.
    static bool Press(const std::string& path) {
        GameObject* o = At(path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b || !o->activeInHierarchy() || !b->interactable()) return false;
        b->Click();
        return true;
    }
    static std::string TextAt(const std::string& path) {
        GameObject* o = At(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// The store as the next start of the game reads it from the progress file.
    static UserProgress& Reloaded() {
        UserProgress::ResetInstance();
        return UserProgress::Instance();
    }
};
