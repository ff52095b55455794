/*
 * Tests the game controller's rules: when a level counts as complete, how state changes are
 * announced, when a level is lost, and what a start, a resume or a level change hands to the flow,
 * the kit and the skins. Most cases run on the shared scene fixture, where the first frame makes
 * the controller take the opened level, so items are added before it. Time advances only through
 * Frames, at 60 frames a second, which turns each wait into an exact frame count. Where stored
 * settings matter, they are written first, then the app is restarted, and only then is a new
 * controller or HUD created.
 */
#include <gtest/gtest.h>
#include "GameSceneTest.h"
#include "fluid/ChipmunkCollider.h"
#include "level/Fly.h"
#include "level/HUD.h"
#include "level/LevelFlow.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/App.h"
#include "platform/scene/SceneManager.h"
#include "level/TouchInput.h"
#include "platform/kit/LocalKit.h"
#include "progression/SkinsManager.h"

TEST(GameRulesTest, CompletionNeedsTheRoundedShareAboveNinetyEight) {
    struct Case {
        int collected, total;
        bool completed;
    } cases[] = {
        {65, 66, false},   // 98.48 -> 98
        {66, 67, true},    // 98.51 -> 99
        {197, 200, false}, // 98.5 rounds to even: 98
        {199, 200, true},  // 99.5 rounds to even: 100
        {2, 3, false},
        {3, 3, true},
        {0, 0, false},     // a level without flies never completes this way
    };
    // Only 197 of 200 tells rounding to even from rounding half up: 98.5 would become 99 and pass,
    // while 99.5 passes either way.
    for (const Case& c : cases)
        EXPECT_EQ(Game::IsCompleted(c.collected, c.total), c.completed) << c.collected << " of " << c.total;
}

TEST_F(GameSceneTest, StateChangesRaiseTheirEventOnceUnlessForced) {
    AddItem<Fly>("Fly", {0, 100});
    Frames(1);
    ASSERT_EQ(game->CurrentState, GameState::LevelIsWaiting) << "the level opened beside the main scene is taken";
    ASSERT_EQ(game->flies.size(), 1u);
    std::vector<GameState> seen;
    game->SubscribeGameStateChanged([&](Game*, GameState s) { seen.push_back(s); });
    // The controller is already in this state, so the plain call must stay silent and only the
    // forced one below raises the event.
    game->ChangeGameState(GameState::LevelIsWaiting);
    EXPECT_TRUE(seen.empty());
    game->ChangeGameState(GameState::LevelIsWaiting, true);
    EXPECT_EQ(seen.size(), 1u);

    // A press on the drawing surface starts play; a lost level stays lost.
    TouchInput touch;
    touch.OnPointerDown({0, 0});
    EXPECT_EQ(game->CurrentState, GameState::LevelIsPlaying);
    game->ChangeGameState(GameState::LevelFailed);
    // This press must not raise an event either: the exact list below ends with the loss and has
    // no second LevelIsPlaying.
    touch.OnPointerDown({0, 0});
    EXPECT_EQ(game->CurrentState, GameState::LevelFailed);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::LevelIsWaiting, GameState::LevelIsPlaying, GameState::LevelFailed}));
}

TEST_F(GameSceneTest, ALostLevelIsNotWonAfterwards) {
    Fly* a = AddItem<Fly>("Fly A", {-50, 100});
    Fly* b = AddItem<Fly>("Fly B", {50, 100});
    Frames(1);
    game->BeginPlay();
    game->ChangeGameState(GameState::LevelFailed);
    // Two of two flies is a 100% share, so the completion rule is met here and only the earlier
    // loss can keep the level from being won.
    a->Collected = b->Collected = true;
    Frames(2);
    EXPECT_EQ(game->CurrentState, GameState::LevelFailed);
    EXPECT_NE(UserProgress::Instance().GetString("last_completed_level"), "TestLevel");
}

TEST_F(GameSceneTest, LostTwoSecondsAfterTheTapsStopWhileSevenIdleSecondsOnlyShowTheRestart) {
    AddItem<Fly>("Fly", {0, 100});
    struct Case {
        bool withLiquid;
        float seconds;        ///< when the rule fires
        GameState afterwards; ///< the state it leaves, looked at 20 s on
    } cases[] = {{true, Game::kEmitStoppedSeconds, GameState::LevelFailed},
                 {false, Game::kIdleSeconds, GameState::LevelIsPlaying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withLiquid ? "still liquid" : "idle player");
        Frames(1);
        // The liquid is put back or taken away each round, because the controller is the same
        // object in both cases.
        game->fluid = c.withLiquid ? fluid : nullptr;  // without a liquid only the idle rule is left
        // Forced, so that the second round leaves the LevelFailed state of the first and can begin
        // play again.
        game->ChangeGameState(GameState::LevelIsWaiting, true);
        // Both timers restart here; otherwise the second round would count the 20 seconds the
        // first one waited at its end.
        game->LastEmitTime = game->LastFlyCollectTime = Time::time;
        game->BeginPlay();
        const float start = Time::time;
        int frames = 0;
        // Stops at whichever rule fires first. The cap of 1000 frames, about 16.7 s, ends the loop
        // if neither does, and the time check below then fails.
        while (game->CurrentState == GameState::LevelIsPlaying && !game->restartHintShown() && frames < 1000) {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(Time::time - start, c.seconds, 2.0f / 60);
        // The long wait shows that the idle hint never turns into a loss, even well past the
        // moment it appears.
        Frames(20 * 60);
        EXPECT_EQ(game->CurrentState, c.afterwards);
    }
}

TEST_F(GameSceneTest, FlyBurstsOnFiveParticlesInOneStepInEitherCollisionMode) {
    for (bool native : {false, true}) {
        for (int particles : {4, 5}) {
            SCOPED_TRACE(testing::Message() << (native ? "native shapes" : "engine colliders") << ", " << particles);
            fluid->ChipmunkCollisions = native;
            fluid->RemoveAllParticles();
            Fly* fly = AddItem<Fly>("Fly", {0, 0});
            // Without its bobbing the fly stays at the origin, so the particles placed around it
            // stay within its circle.
            fly->moveAmplitude = 0;
            Frames(1);
            game->BeginPlay();
            // Called by hand because each round brings a new fly after the level was already
            // taken, and the liquid's contacts have to be routed to it.
            game->InitSpecialColliders();
            // Particles sit 3 units apart from x = -6: four reach x = 3 and five reach x = 6, all
            // inside the fly's radius of 12.
            for (int i = 0; i < particles; ++i) fluid->AddParticle({-6.0f + 3.0f * (float)i, 0}, {0, 0}, 0, false);
            Frames(3);
            EXPECT_EQ(fly->isCollecting(), particles == 5);
            // The old fly gets a frame to go away before the next round puts another one at the
            // same place.
            GameObject::Destroy(fly->gameObject());
            Frames(1);
        }
    }
}

namespace {
// The flow component writes these through a plain pointer and does not own them; the test keeps
// them on its stack.
struct HookCounts {
    int rateUs = 0, resumed = 0, started = 0;
};
// The main scene's HUD beside a flow that counts the moments it is handed (the screens are not loaded).
HUD* AddHudWithHooks(HookCounts& counts, bool withFlow = true) {
    if (withFlow) {
        // Both a component and a LevelFlow, so it can sit in the scene like a real flow while it
        // only counts.
        struct Forwarding : ComponentOf<Forwarding>, LevelFlow {
            HookCounts* counts = nullptr;
            void OnLevelMoment(Moment moment, int) override {
                if (moment == Moment::RatingPromptDue) ++counts->rateUs;
                if (moment == Moment::AppResumed) ++counts->resumed;
                if (moment == Moment::GameStarted) ++counts->started;
            }
        };
        GameObject::Create("Flow")->AddComponent<Forwarding>()->counts = &counts;
    }
    GameObject* o = GameObject::Create("HUD");
    // Added while its object is inactive, the HUD starts up at SetActive(true), after the flow
    // already exists.
    o->SetActive(false);
    HUD* hud = o->AddComponent<HUD>();
    o->SetActive(true);
    return hud;
}
} // namespace

TEST_F(GameSceneTest, AHudWithoutAFlowSaysSoLoudly) {
    std::vector<std::string> errors;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    HookCounts counts;
    AddHudWithHooks(counts, false);
    Frames(1);
    // The listener captures the local error list by reference, so it is removed before that list
    // goes out of scope.
    Log::SetListener(nullptr);
    Log::SetQuiet(false);
    const bool named = std::any_of(errors.begin(), errors.end(),
                                   [](const std::string& e) { return e.find("\"game started\"") != std::string::npos; });
    EXPECT_TRUE(named) << "the moment no flow took is named in an error";
}

TEST_F(GameSceneTest, TheRatingPromptOpensASecondAfterMovingOnFromTheConfiguredLevel) {
    _folder->RemoteSettings(R"({"rateus_popup_level": 5})");
    _folder->Restart();
    // The fixture leaves the level scene active. Switching back creates the flow and the HUD in
    // the main scene, apart from the level that LoadNextLevel moves on from.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("MasterScene"));
    HookCounts counts;
    AddHudWithHooks(counts);
    Frames(1);
    struct Case {
        int number;
        int prompts;
    } cases[] = {{4, 0}, {5, 1}, {12, 0}};  // the kit allows one prompt a run
    for (const Case& c : cases) {
        counts.rateUs = 0;
        // The prompt depends on the number of the level being left, so it is set directly before
        // moving on.
        game->CurrentLevelInfo.numberInGame = c.number;
        game->LoadNextLevel();
        // 50 frames are 0.83 s and the 20 after them make 1.17 s, one check on each side of the
        // one-second delay.
        Frames(50);
        EXPECT_EQ(counts.rateUs, 0) << "level " << c.number << ": not before a second has passed";
        Frames(20);
        EXPECT_EQ(counts.rateUs, c.prompts) << "level " << c.number;
    }
}

TEST_F(GameSceneTest, TheScreensArePutAwayAtStartAndTheDailyOfferWhenTheAppComesBack) {
    HookCounts counts;
    AddHudWithHooks(counts);
    Frames(1);
    EXPECT_EQ(counts.started, 1);
    EXPECT_EQ(counts.resumed, 1) << "a start does what a resume does";
    App::Instance().NotifyPause(true);
    EXPECT_EQ(counts.resumed, 1) << "going to the background keeps the offer";
    App::Instance().NotifyPause(false);
    EXPECT_EQ(counts.resumed, 2);
}

TEST_F(GameSceneTest, TheControllerHandsTheKitTheStoredConsentAtStart) {
    for (bool given : {false, true}) {
        UserProgress::Instance().SetInt("privacy_consent", given ? 1 : 0);
        // Saved before the restart, so that the new controller has a stored answer to read.
        UserProgress::Instance().SaveToDisk();
        _folder->Restart();
        auto* kit = dynamic_cast<LocalKit*>(&OrvexApp::Kit());
        ASSERT_TRUE(kit);
        // An empty consent here proves that the value checked below comes from the controller and
        // not from the kit's own start.
        ASSERT_FALSE(kit->consent().has_value());
        GameObject::Create("Another game")->AddComponent<Game>()->fluid = fluid;
        // No frame runs in between: the consent is handed over while the component is added. A
        // refusal must arrive as false, not stay empty.
        EXPECT_EQ(kit->consent(), std::optional<bool>(given));
    }
}

TEST_F(GameSceneTest, TheControllerPutsTheSavedSkinOnFromTheStart) {
    UserProgress::Instance().SetInt("skin_coin_skin_3", 1);
    UserProgress::Instance().SetString("current_skin", "coin_skin_3");
    UserProgress::Instance().SaveToDisk();
    _folder->Restart();
    // Drops the skins already in memory, so the saved choice has to be read again.
    SkinsManager::ResetInstance();
    GameObject* o = GameObject::Create("Second game");
    // Kept inactive until its liquid is set; the controller then starts on activation, and the
    // skin is checked without running a frame.
    o->SetActive(false);
    o->AddComponent<Game>()->fluid = fluid;
    o->SetActive(true);
    const Skin* skin = SkinsManager::Instance().CurrentSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->key, "coin_skin_3") << "read from the progress when the controller is made, before it applies one";
    EXPECT_TRUE(skin->Unlocked);
}
