#include <gtest/gtest.h>
#include "platform/runtime/App.h"
#include <functional>
#include <string>
#include "../level/LevelTestFolder.h"
#include "app/GameFlow.h"
#include "app/LevelRun.h"
#include "drawing/DrawColliderManager.h"
#include "level/Game.h"
#include "level/HUD.h"
#include "level/LevelUI.h"
#include "level/LevelSolution.h"
#include "platform/kit/AdvertCard.h"
#include "platform/kit/LocalKit.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"
#include "publisher/OrvexApp.h"
#include "screens/ConsentDialog.h"
#include "screens/Home.h"
#include "screens/RateUs.h"
#include "screens/SettingsScreen.h"

namespace {
constexpr const char* kLevel = "popart_n_001";
constexpr int kSecond = 60;

LevelSolution LoadSolution(const std::string& level) {
    LevelSolution solution;
    std::string error;
    EXPECT_TRUE(LevelSolution::Load(LevelSolution::PathFor(level), solution, error)) << error;
    return solution;
}

// What the kit was told about the attempts, from its log lines.
struct Outcomes {
    int completed = 0, failed = 0;
    Outcomes() {
        Log::SetListener([this](LogLevel, const std::string& line) {
            if (line.find("kit: level") == std::string::npos) return;
            completed += line.find(" completed") != std::string::npos ? 1 : 0;
            failed += line.find(" failed") != std::string::npos ? 1 : 0;
        });
    }
    ~Outcomes() { Log::SetListener(nullptr); }
};

AdvertCard* OpenAdvert() {
    auto* kit = dynamic_cast<LocalKit*>(&OrvexApp::Kit());
    if (!kit) return nullptr;
    kit->SetAdvertsOnScreen(true);
    kit->ShowInterstitial("test");
    return GameObject::FindObjectOfType<AdvertCard>();
}
} // namespace

class LevelFlowTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    }
    LevelTestFolder _folder;
};

// A player who lingers on a menu comes back to the level as it was: the recorded solution still wins on
// the frame it was recorded on, counted from play start, and the liquid ends where it ends without a wait.
TEST_F(LevelFlowTest, WaitingOnAScreenNeverSpendsTheLevel) {
    const LevelSolution solution = LoadSolution(kLevel);
    LevelRun::Options plain;
    plain.level = kLevel;
    plain.solution = &solution;
    plain.stopWhenCompleted = false;
    plain.frames = solution.solvedFrame + 30;
    const LevelRun::Result reference = LevelRun::Run(plain);
    ASSERT_TRUE(reference.completed) << reference.error;

    constexpr int kWait = 15 * kSecond;
    constexpr int kFrom = 5;  // covered a few level frames in, before the first stroke
    struct Case {
        const char* where;
        int homeFrames;
        std::function<void(int)> afterFrame;
    } cases[] = {
        {"home panel", kWait, nullptr},
        {"pop-up",
         0,
         [](int f) {
             if (f == kFrom) RateUs::Instance->Show();
             if (f == kFrom + kWait) RateUs::Instance->Hide();
         }},
        {"advert",
         0,
         [card = (AdvertCard*)nullptr](int f) mutable {
             if (f == kFrom) card = OpenAdvert();
             if (f == kFrom + kWait && card) card->Close();
         }},
        {"Escape: the pop-up goes, then the home panel opens over the level and goes again",
         0,
         [](int f) {
             if (f == kFrom) {
                 RateUs::Instance->Show();
                 GameFlow::OnEscape();
                 EXPECT_FALSE(RateUs::Instance->gameObject()->activeInHierarchy());
                 EXPECT_FALSE(Home::Instance->gameObject()->activeInHierarchy());
                 GameFlow::OnEscape();
                 EXPECT_TRUE(Home::Instance->gameObject()->activeInHierarchy());
             }
             if (f == kFrom + kWait) {
                 EXPECT_TRUE(Game::Instance->held());
                 GameFlow::OnEscape();
                 EXPECT_FALSE(Home::Instance->gameObject()->activeInHierarchy());
             }
         }},
        {"the consent dialog over the settings: Escape closes the dialog, then the settings",
         0,
         [](int f) {
             if (f == kFrom) {
                 SettingsScreen::Instance->Show();
                 SettingsScreen::Instance->OnConsent();
                 EXPECT_TRUE(ConsentDialog::Instance->gameObject()->activeInHierarchy());
             }
             if (f == kFrom + kWait) {
                 EXPECT_TRUE(Game::Instance->held());
                 GameFlow::OnEscape();
                 EXPECT_FALSE(ConsentDialog::Instance->gameObject()->activeInHierarchy());
                 EXPECT_TRUE(SettingsScreen::Instance->gameObject()->activeInHierarchy());
                 GameFlow::OnEscape();
                 EXPECT_FALSE(SettingsScreen::Instance->gameObject()->activeInHierarchy());
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        LevelRun::Options options = plain;
        options.homeFrames = c.homeFrames;
        options.afterFrame = c.afterFrame;
        const LevelRun::Result r = LevelRun::Run(options);
        ASSERT_TRUE(r.loaded) << r.error;
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(r.solvedFrame, solution.solvedFrame);
        EXPECT_EQ(r.stateHash, reference.stateHash) << "the same level state at the same play frame";
    }
}

// One outcome per attempt, told once: a stroke that wins after the idle rule has shown the restart is a
// win and only a win; a level whose taps are spent and whose liquid has settled with no fly burst is lost,
// told once, and stays lost.
TEST_F(LevelFlowTest, EachAttemptEndsInOneOutcomeToldOnce) {
    const LevelSolution solution = LoadSolution(kLevel);
    // The solution's strokes, late enough that the idle rule fires first.
    LevelSolution late = solution;
    const int delay = (int)(Game::kIdleSeconds * kSecond) + kSecond;
    for (auto& stroke : late.strokes)
        for (auto& point : stroke.points) point.frame += delay;

    struct Case {
        const char* what;
        const LevelSolution* solution;
        int tapsStopAt;  ///< level frame, -1: they pour on
        int frames;
        bool hint;  ///< the idle rule showed the restart on the way
        GameState end;
        int completed, failed;
    } cases[] = {
        {"a stroke after the idle hint", &late, -1, late.solvedFrame + delay + 60, true, GameState::LevelCompleted, 1, 0},
        {"no stroke, a little liquid poured and settled", nullptr, kSecond, 40 * kSecond, false, GameState::LevelFailed, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes outcomes;
        bool hint = false;
        LevelRun::Options options;
        options.level = kLevel;
        options.solution = c.solution;
        options.frames = c.frames;
        options.stopWhenCompleted = false;
        options.afterFrame = [&](int) {
            Game* game = Game::Instance;
            hint = hint || game->restartHintShown();
            if (game->levelFrame() == c.tapsStopAt) game->StopEmit();
        };
        const LevelRun::Result r = LevelRun::Run(options);
        ASSERT_TRUE(r.loaded) << r.error;
        EXPECT_EQ(r.finalState, c.end);
        EXPECT_EQ(hint, c.hint);
        EXPECT_EQ(outcomes.completed, c.completed);
        EXPECT_EQ(outcomes.failed, c.failed);
    }
}

// The skip control is there in every level while it is played, also after a win; only the
// level-complete moment puts it away.
TEST_F(LevelFlowTest, SkipShowsInTheLevelAfterAWin) {
    const LevelSolution solution = LoadSolution(kLevel);
    LevelRun::Options options;
    options.level = kLevel;
    options.solution = &solution;
    options.stopWhenCompleted = false;
    options.frames = solution.solvedFrame + kSecond;
    bool hiddenAtCompletion = false, shownInNext = false;
    options.afterFrame = [&](int) {
        if (Game::Instance->CurrentState == GameState::LevelCompleted && !hiddenAtCompletion)
            hiddenAtCompletion = !HUD::Instance->levelUI->skipLevel->activeInHierarchy();
    };
    // A headless level run ends when the game moves on, so the next level is played here by hand.
    options.atEnd = [&] {
        Game* game = Game::Instance;
        game->LoadNextLevel();
        for (int frame = 0; frame < 20 * kSecond && !shownInNext; ++frame) {
            App::Instance().RunFrame(App::kFixedFrameTime);
            if (game->CurrentLevelInfo.name == kLevel || game->levelFrame() < 0) continue;
            game->BeginPlay();
            shownInNext = game->CurrentState == GameState::LevelIsPlaying &&
                          HUD::Instance->levelUI->skipLevel->activeInHierarchy();
        }
    };
    const LevelRun::Result r = LevelRun::Run(options);
    ASSERT_TRUE(r.completed) << r.error;
    EXPECT_TRUE(hiddenAtCompletion);
    EXPECT_TRUE(shownInNext);
}

// A stroke counts from the level's first frame on screen, while the black fade is still going.
TEST_F(LevelFlowTest, AStrokeOnTheFirstFrameIsDrawn) {
    LevelSolution early = LoadSolution(kLevel);
    const int shift = early.strokes.front().points.front().frame - 1;
    for (auto& stroke : early.strokes)
        for (auto& point : stroke.points) point.frame -= shift;
    LevelRun::Options options;
    options.level = kLevel;
    options.solution = &early;
    options.frames = 10;
    float drawnAt = 0, fade = 0;
    options.afterFrame = [&](int) {
        Game* game = Game::Instance;
        if (game->levelFrame() != 2) return;
        drawnAt = game->drawColliderManager->LastDrawTime;
        fade = HUD::Instance->blackScreenAlpha();
    };
    const LevelRun::Result r = LevelRun::Run(options);
    ASSERT_TRUE(r.loaded) << r.error;
    EXPECT_GT(fade, 0.5f) << "the level is still fading in";
    EXPECT_GT(drawnAt, 0.0f) << "the press reached the drawing";
}
