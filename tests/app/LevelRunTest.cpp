/*
 * Plays whole levels frame by frame and checks what comes back: the frame of the win, particle
 * counts, a state hash, the level the game moved on to, or the line of text a validation gives.
 * Each test that plays a level loads settings.json first, then hands a level name and mostly a
 * recorded solution to LevelRun::Run or LevelValidation::Validate. Run takes callbacks that look
 * at the live game through Game::Instance and HUD::Instance, and their findings land in locals
 * that are checked after it returns. Tests that need a level of their own write it as JSON into a
 * temporary assets folder, which takes the place of the real one until the test leaves its scope.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "../level/LevelTestFolder.h"
#include "../platform/EngineTest.h"
#include "app/GameApp.h"
#include "platform/engine/EngineContext.h"
#include "app/LevelRun.h"
#include "app/LevelValidation.h"
#include "common/GameSetup.h"
#include "platform/system/Files.h"
#include "fluid/Fluid.h"
#include "fluid/PointEmitter.h"
#include "level/Game.h"
#include "level/Switch.h"
#include "rendering/LevelShape.h"
#include "level/HUD.h"
#include "platform/runtime/App.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "screens/LevelCompleted.h"
#include "level/LevelSolution.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"

namespace fs = std::filesystem;

// Two runs from the same options must agree on the win frame, the particle count and the state
// hash. They share one process, so anything the first run left behind for the second to pick up
// would show as a difference here.
TEST(LevelRunTest, SameLevelAndSolutionGiveTheSameEnd) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    LevelSolution solution;
    ASSERT_TRUE(LevelSolution::Load(LevelSolution::PathFor("popart_n_001"), solution, error)) << error;
    LevelRun::Options options;
    options.level = "popart_n_001";
    options.solution = &solution;
    options.frames = solution.frames;
    options.stopWhenCompleted = false;
    // With stopWhenCompleted off the run goes 60 frames past the win, so the compared end state
    // also covers what the liquid does after the level is solved.
    options.frames = solution.solvedFrame + 60;
    const LevelRun::Result a = LevelRun::Run(options);
    const LevelRun::Result b = LevelRun::Run(options);
    ASSERT_TRUE(a.loaded) << a.error;
    EXPECT_TRUE(a.completed);
    EXPECT_EQ(a.solvedFrame, solution.solvedFrame) << "the recorded frame";
    EXPECT_EQ(a.solvedFrame, b.solvedFrame);
    // Two runs without liquid would agree as well; the lower bound makes the equal counts and
    // hashes mean something.
    EXPECT_GT(a.particles, 100);
    EXPECT_EQ(a.particles, b.particles);
    EXPECT_EQ(a.stateHash, b.stateHash);
}

// Covers both directions of the solution format: a saved solution must load with the same values,
// to a tenth of a unit for positions, and a malformed one must be refused with an error that names
// the file and the field at fault.
TEST(LevelSolutionTest, SavedSolutionReadsBackAndBadFilesNameTheField) {
    LevelTestFolder folder;
    LevelSolution s;
    s.level = "popart_n_003";
    s.frames = 700;
    s.solvedFrame = 321;
    // The second stroke is pressed in the frame the first one is released in, as a quick second tap is.
    s.strokes = {{{{{-10.25f, 5}, 3}, {{20, -40.5f}, 4}}}, {{{{0, 0}, 4}, {{3, 0}, 4}}}};
    std::string error;
    const std::string path = (folder.dir() / "a.solution.json").string();
    ASSERT_TRUE(s.Save(path, error)) << error;
    LevelSolution back;
    ASSERT_TRUE(LevelSolution::Load(path, back, error)) << error;
    EXPECT_EQ(back.level, s.level);
    EXPECT_EQ(back.frames, 700);
    EXPECT_EQ(back.solvedFrame, 321);
    ASSERT_EQ(back.strokes.size(), 2u);
    // -10.25 lies halfway between two tenths. The tolerance of 0.06 around -10.2 takes -10.2 but
    // turns down -10.3, which is 0.1 away.
    EXPECT_NEAR(back.strokes[0].points[0].position.x, -10.2f, 0.06f) << "a tenth of a unit is kept";
    // A hand-written point finer than the file's tenth plays as its saved form would, so recording its
    // solved frame and saving it cannot part the file from the run.
    const std::string fine = (folder.dir() / "fine.solution.json").string();
    ASSERT_TRUE(Files::WriteAll(fine, R"({"level": "popart_n_003", "strokes": [[[1.26, -3.34, 0], [2.04, 7.25, 1]]]})"));
    LevelSolution handWritten, resaved;
    ASSERT_TRUE(LevelSolution::Load(fine, handWritten, error)) << error;
    // Compared exactly, not nearly: 1.26 has to become the very float nearest to 1.3 at load time,
    // and -3.34 the one nearest to -3.3.
    EXPECT_EQ(handWritten.strokes[0].points[0].position, (Vec2{(float)1.3, (float)-3.3}));
    // 2.04 goes down to 2.0, while 7.25, exactly halfway, goes up to 7.3.
    EXPECT_EQ(handWritten.strokes[0].points[1].position, (Vec2{(float)2.0, (float)7.3}));
    // Saving over the same file and loading it again must change nothing more, since a value
    // already on a tenth has to round to itself.
    ASSERT_TRUE(handWritten.Save(fine, error)) << error;
    ASSERT_TRUE(LevelSolution::Load(fine, resaved, error)) << error;
    EXPECT_EQ(resaved.strokes[0].points[1].position, handWritten.strokes[0].points[1].position);
    // Stroke 0 is released in frame 4 and stroke 1 pressed in frame 4. That tie must survive
    // saving and loading, so the order check on frames may refuse only a step backwards.
    EXPECT_EQ(back.strokes[0].points[1].frame, 4);
    EXPECT_EQ(back.strokes[1].points[1].frame, 4);

    // Each case pairs a document with the text its error must contain; strokes[i][j] counts
    // strokes and points from zero. In the second case the frames run 5, 5, 3: the tie passes and
    // the drop to 3 is reported at strokes[2][0]. 4294967297 is 2^32 + 1 and would wrap to frame
    // 1. 2147483647 fits an int and is refused all the same, so the limit on frames lies below it.
    // 1e39 is beyond the largest float, about 3.4e38.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"strokes": [[[0, 0, 5], [1, 1, 4]]]})", "strokes[0][1]"},
        {R"({"strokes": [[[0, 0, 5]], [[1, 1, 5]], [[2, 2, 3]]]})", "strokes[2][0]"},
        {R"({"strokes": [[[0, 0, -1]]]})", "strokes[0][0]"},
        {R"({"strokes": [[[0, 0]]]})", "strokes[0][0]"},
        {R"({"frames": "many", "strokes": []})", "frames"},
        {R"({"level": 3})", "level"},
        {R"([1, 2])", "(document)"},
        // Whole numbers past an int are refused, not wrapped: 2^32 + 900 would play as 900 frames.
        {R"({"frames": 4294968196, "strokes": []})", "frames"},
        {R"({"frames": 2147483647, "strokes": []})", "frames"},
        {R"({"frames": 0, "strokes": []})", "frames"},
        {R"({"solvedFrame": -5, "strokes": []})", "solvedFrame"},
        {R"({"strokes": [[[0, 0, 4294967297]]]})", "strokes[0][0]"},
        {R"({"strokes": [[[0, 0, -1]]]})", "strokes[0][0]"},
        {R"({"strokes": [[[1e39, 0, 1]]]})", "strokes[0][0]"},
    };
    for (const Case& c : cases) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load opens it. Opening it again for the next case empties it first.
        std::ofstream(path) << c.text;
        EXPECT_FALSE(LevelSolution::Load(path, back, error)) << c.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

// Adds nothing to EngineTest; it gives the load error test a suite name of its own.
class LevelLoadErrorTest : public EngineTest {};

// Starts the game itself instead of going through LevelRun, because the subject is what the game
// does when a level won't load. Level 1 holds a Fly with a field name that doesn't exist, and
// level 2 is the least that loads. The game has to end up waiting in level 2 while still keeping
// the reason level 1 failed.
TEST_F(LevelLoadErrorTest, ABrokenLevelIsReportedAndPlayGoesOnWithTheNext) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    const fs::path levels = folder.dir() / "levels";
    fs::create_directories(levels);
    std::ofstream(levels / "popart_n_001.json")
        << R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}],
              "children": [{"name": "Fly", "components": [{"type": "Fly", "moveSpeeed": 2}]}]}]})";
    std::ofstream(levels / "popart_n_002.json") << R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}]}]})";
    ResetEngine();
    GameApp::InstallEngine();
    // MasterScene comes from the real scenes folder and the levels from the temporary one, so the
    // two files written above are the levels the game finds. This has to be set before the scene
    // load that follows.
    SceneManager::SetSearchFolders({Assets::Path("scenes"), levels.string()});
    SceneManager::LoadSceneAsync("MasterScene");
    // The load is asynchronous, so frames must run before there is a game to look at. 120 of them
    // have to cover the master scene, the failed level and the one after it.
    Frames(120);
    Game* game = Game::Instance;
    ASSERT_TRUE(game);
    EXPECT_EQ(game->CurrentLevelInfo.name, "popart_n_002");
    EXPECT_EQ(game->CurrentState, GameState::LevelIsWaiting);
    // The message has to lead a level author to the mistake by itself: the file, the component
    // type and the misspelt field are each looked for.
    const std::string& reason = game->lastLoadError();
    EXPECT_NE(reason.find("popart_n_001.json"), std::string::npos) << reason;
    EXPECT_NE(reason.find("Fly"), std::string::npos) << reason;
    EXPECT_NE(reason.find("moveSpeeed"), std::string::npos) << reason;
    // Comes after the last read of game and reason, which were taken from the engine state that is
    // reset here.
    EngineContext::Reset();
    GameSetup::Apply();
}

// The second argument picks the variant: 3 given twice must yield the same points, while 4 must
// yield others. Each coordinate may move by at most 7 units and the frames not at all, so the
// timing of the strokes is kept.
TEST(LevelValidationTest, JitteredVariantsStayNearTheSolutionAndRepeat) {
    LevelSolution s;
    s.strokes = {{{{{0, 0}, 1}, {{10, 10}, 2}, {{20, 0}, 3}}}};
    const LevelSolution a = LevelValidation::Jittered(s, 3), b = LevelValidation::Jittered(s, 3);
    const LevelSolution c = LevelValidation::Jittered(s, 4);
    bool differs = false;
    for (size_t i = 0; i < 3; ++i) {
        const LevelSolution::Point& p = s.strokes[0].points[i];
        const LevelSolution::Point& q = a.strokes[0].points[i];
        EXPECT_LE(std::abs(q.position.x - p.position.x), 7.0f);
        EXPECT_LE(std::abs(q.position.y - p.position.y), 7.0f);
        EXPECT_EQ(q.frame, p.frame) << "only the points move";
        EXPECT_EQ(q.position, b.strokes[0].points[i].position) << "the same variant every time";
        // One differing point among the three is enough. A single point could by chance land in
        // the same place in both variants, so the result is gathered over the loop and checked
        // after it.
        differs |= !(q.position == c.strokes[0].points[i].position);
    }
    EXPECT_TRUE(differs);
}

// Follows the win through to the next level: the complete screen must be up, its next button must
// load another level, and the screen must be gone afterwards. The clicking happens in atEnd, while
// the game of the run is still alive.
TEST(LevelRunTest, SolvedLevelShowsTheCompleteScreenAndItsNextControlLoadsTheNextLevel) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    LevelSolution solution;
    ASSERT_TRUE(LevelSolution::Load(LevelSolution::PathFor("popart_n_001"), solution, error)) << error;
    LevelRun::Options options;
    options.level = "popart_n_001";
    options.solution = &solution;
    options.stopWhenCompleted = false;
    // Past the win and the celebration, so the screen is up.
    options.frames = solution.solvedFrame + 180;
    // Both flags start at the value that fails the test, and nextLevel starts empty. If the
    // callback returns early because an object it needs is null, the checks at the end fail
    // instead of passing unseen.
    bool screenShown = false, panelShown = true;
    std::string nextLevel;
    options.atEnd = [&] {
        LevelCompleted* screen = LevelCompleted::Instance;
        if (!screen || !Game::Instance || !HUD::Instance) return;
        screenShown = screen->gameObject()->activeInHierarchy();
        panelShown = HUD::Instance->levelCompleted && HUD::Instance->levelCompleted->activeInHierarchy();
        if (!screen->NextButton) return;
        screen->NextButton->Click();
        // The click only starts the change of level, so the callback steps the app itself until
        // the level name changes. The cap of 240 frames turns a level that never comes into a
        // failed check rather than an endless loop.
        for (int frame = 0; frame < 240 && Game::Instance->CurrentLevelInfo.name == "popart_n_001"; ++frame)
            App::Instance().RunFrame(App::kFixedFrameTime);
        // The name can change before loading has finished, so a second wait lets the state leave
        // LevelIsLoading before the screen is looked at again.
        for (int frame = 0; frame < 240 && Game::Instance->CurrentState == GameState::LevelIsLoading; ++frame)
            App::Instance().RunFrame(App::kFixedFrameTime);
        nextLevel = Game::Instance->CurrentLevelInfo.name;
        // Joins both halves into one flag: it stays true only if the screen was active before the
        // click and is inactive now.
        screenShown = screenShown && !screen->gameObject()->activeInHierarchy();
    };
    const LevelRun::Result r = LevelRun::Run(options);
    ASSERT_TRUE(r.loaded) << r.error;
    // By now the callback has taken the game to another level, so this expects the state as the
    // run ended, before atEnd was called.
    EXPECT_EQ(r.finalState, GameState::LevelCompleted);
    EXPECT_TRUE(screenShown) << "the level-complete screen is up at the win and gone once the next level loads";
    EXPECT_FALSE(panelShown) << "the small stand-in panel stays hidden when the screens are loaded";
    EXPECT_FALSE(nextLevel.empty());
    EXPECT_NE(nextLevel, "popart_n_001");
}

// Plays one level that should end in confetti and one that should not, and asks the HUD for its
// coin and gift sparks near the end of both. The particle counts are read in atEnd, when the last
// frame has been played.
TEST(LevelRunTest, ALevelWonWithEveryItemRainsConfettiAndTheHudsSparksBurstWhereTheyAreAsked) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    struct Case {
        const char* level;
        bool rain;  // level 6's crystal is collected on the way; level 1 has no items
    };
    for (const Case& c : {Case{"popart_n_006", true}, Case{"popart_n_001", false}}) {
        SCOPED_TRACE(c.level);
        LevelSolution solution;
        ASSERT_TRUE(LevelSolution::Load(LevelSolution::PathFor(c.level), solution, error)) << error;
        LevelRun::Options options;
        options.level = c.level;
        options.solution = &solution;
        options.stopWhenCompleted = false;
        options.frames = solution.solvedFrame + 60;
        // Starts as the opposite of what is expected, so a callback that returns early fails in
        // both cases. The counts of -1 and the distance of 1e9 below serve the same end.
        bool raining = !c.rain;
        int coinSparks = -1, giftSparks = -1;
        float placedOff = 1e9f;
        const Vec2 counter{430, 920}, gift{270, 520};
        // Asked for 15 frames before the end, so the last frame (the screenshot) shows them in the air.
        options.afterFrame = [&](int frame) {
            // With a win at frame 300 the run lasts 360 frames and the sparks are asked for after
            // frame 345, that is 45 frames past the win.
            if (frame == options.frames - 15 && HUD::Instance) {
                HUD::Instance->PlayCoinsEffect(counter);
                HUD::Instance->PlayGiftOpenEffects(gift);
            }
        };
        // The level name is part of the file name, so the second case doesn't overwrite the
        // picture of the first.
        options.screenshot = ::testing::TempDir() + std::string("pourline_effects_") + c.level + ".png";
        options.atEnd = [&] {
            HUD* hud = HUD::Instance;
            if (!hud || !hud->confetiRainEffect || !hud->coinsEffect || hud->giftOpenEffects.empty()) return;
            // An effect may count as playing with nothing in the air yet, so rain needs live
            // particles as well.
            raining = hud->confetiRainEffect->isPlaying() && hud->confetiRainEffect->particleCount() > 0;
            coinSparks = hud->coinsEffect->particleCount();
            giftSparks = hud->giftOpenEffects[0]->particleCount();
            // Takes the centre of the effect's rectangle through to screen space, the space
            // counter is given in, so the distance holds whatever the anchors and parents of the
            // rectangle are.
            if (const auto* rect = hud->coinsEffect->GetComponent<RectTransform>())
                placedOff = Vec2::Distance(rect->localToScreen().Apply(rect->rect().center()), counter);
        };
        const LevelRun::Result r = LevelRun::Run(options);
        ASSERT_TRUE(r.loaded) << r.error;
        EXPECT_EQ(r.solvedFrame, solution.solvedFrame) << "the effects leave the level's play alone";
        EXPECT_EQ(raining, c.rain);
        EXPECT_GT(coinSparks, 0);
        EXPECT_GT(giftSparks, 0);
        EXPECT_LT(placedOff, 1.0f) << "the coin sparks sit on the point asked for";
    }
}

// A run is about one level. When the game moves on to another, the run must stop there, keep the
// win it had and name the level the game went to.
TEST(LevelRunTest, ARunThatLeavesItsLevelEndsThereAndSaysWhereTheGameWent) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    LevelSolution solution;
    ASSERT_TRUE(LevelSolution::Load(LevelSolution::PathFor("popart_n_001"), solution, error)) << error;
    // After the win, a tap on the level-complete screen's next control: the game goes on to another level,
    // whose frames must not be played and reported as this one's.
    solution.strokes.push_back({{{{0, -200}, 500}, {{0, -200}, 502}}});
    LevelRun::Options options;
    options.level = "popart_n_001";
    options.solution = &solution;
    options.stopWhenCompleted = false;
    options.frames = 900;
    const LevelRun::Result r = LevelRun::Run(options);
    ASSERT_TRUE(r.loaded) << r.error;
    EXPECT_TRUE(r.completed) << "ended in state " << GameStateName(r.finalState) << ", " << r.errors << " error(s) " << r.firstError;
    EXPECT_TRUE(r.leftLevel);
    EXPECT_FALSE(r.leftFor.empty());
    EXPECT_NE(r.leftFor, "popart_n_001");
    // The added tap is released in frame 502, so the level can't be left before that, and a run
    // cut short must stay under the 900 frames asked for.
    EXPECT_GT(r.framesPlayed, 502);
    EXPECT_LT(r.framesPlayed, 900);
}

// An assets folder that is the game's own but for its levels: the given level files instead.
class FixtureAssets {
public:
    // Links each entry of the real assets folder except levels, which starts empty, and then
    // points Assets at the result. The process id in the name keeps test processes running side by
    // side apart, and clearing the folder first removes what an earlier process with the same id
    // left. Within one process only one instance may live at a time, because a second would use
    // the same path and wipe the first.
    FixtureAssets() : _root(Assets::Root()) {
        _dir = fs::temp_directory_path() / ("pourline-assets-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "levels");
        for (const fs::directory_entry& entry : fs::directory_iterator(_root))
            if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), _dir / entry.path().filename());
        Assets::SetRoot(_dir.string() + "/");
    }
    // The root goes back before the folder is deleted, so Assets never points at a folder that is
    // gone. remove_all deletes the links themselves and doesn't follow them, which leaves the real
    // assets in place.
    ~FixtureAssets() {
        Assets::SetRoot(_root);
        fs::remove_all(_dir);
    }
    // Replaces a file of the same name. The stream closes at the end of the statement, so the text
    // is on disk when Write returns.
    void Write(const std::string& file, const std::string& text) { std::ofstream(_dir / "levels" / file) << text; }

private:
    // The root in force before the swap, read in the initializer list ahead of SetRoot and needed
    // by the destructor to put it back.
    std::string _root;
    fs::path _dir;
};

// Validates level 4 twice: first as an open level written here, where a direct stroke wins and
// must fail it, then as the game's own, where none may win.
TEST(LevelValidationTest, AStraightStrokeFromTheTapToTheFlyFailsALevelFromTheFourthOn) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    EXPECT_FALSE(LevelValidation::ChecksStraightStrokes("popart_n_003")) << "the opening levels may be direct";
    EXPECT_TRUE(LevelValidation::ChecksStraightStrokes("popart_n_004"));
    // A number above three isn't enough by itself to have the check apply.
    EXPECT_FALSE(LevelValidation::ChecksStraightStrokes("popart_n_999"));

    struct Case {
        bool fixture;
        bool ok;
        const char* says;
    } cases[] = {
        // Open space between the tap and the fly: the first straight stroke already wins.
        // The fly has bobbed a little by the frame its place is read.
        {true, false, "straight stroke: tap \"Tap\" to fly \"Fly\", (-90, 178) to (60, -"},
        {false, true, "straight stroke: none wins"},
    };
    for (const Case& c : cases) {
        // Built only for the fixture case. It is destroyed at the end of each pass, which restores
        // the real assets root, so the second case reads the game's own level 4.
        std::unique_ptr<FixtureAssets> assets;
        if (c.fixture) {
            assets = std::make_unique<FixtureAssets>();
            assets->Write("popart_n_004.json", R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}],
              "children": [
                {"name": "Tap", "position": [-90, 190], "layer": "Ignore Raycast", "components": [
                  {"type": "CircleCollider2D", "radius": 6, "isTrigger": true},
                  {"type": "PointEmitter", "emit": true, "particlePerSecond": 250, "particleSpeed": 40,
                   "emitFrozenParticles": true}]},
                {"name": "Fly", "position": [60, -60, -1], "components": [
                  {"type": "CircleCollider2D", "radius": 13, "isTrigger": true}, {"type": "ChipmunkCollider"},
                  {"type": "Fly"}]}]}]})");
            // A bent stroke that wins too, so only the straight one can fail the level.
            assets->Write("popart_n_004.solution.json", R"({"level": "popart_n_004", "frames": 600, "strokes": [
              [[-100, 175, 30], [-80, 150, 31], [-60, 120, 32], [-40, 90, 33], [-20, 55, 34], [0, 20, 35], [15, -10, 36],
               [30, -35, 37], [45, -50, 38]]]})");
        }
        const LevelValidation::Line line = LevelValidation::Validate("popart_n_004");
        EXPECT_EQ(line.ok, c.ok) << line.text;
        EXPECT_NE(line.text.find(c.says), std::string::npos) << line.text;
        // The recorded solution wins and doing nothing doesn't, in both cases. That leaves the
        // straight stroke as what sets the failing case apart from the passing one.
        EXPECT_NE(line.text.find("solution: solved"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("no stroke: not solved"), std::string::npos) << line.text;
    }
}

// The same level is validated twice, differing only in a FreeItem component on the coin: without
// it the coin caught by the bare stream fails the level, with it the level passes.
TEST(LevelValidationTest, AnItemTheTapCollectsWithoutAStrokeFailsTheLevelUnlessMarkedAsAGift) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    struct Case {
        const char* coinExtra;
        bool ok;
        const char* says;
    } cases[] = {
        {"", false, "collects \"Coin\" (free"},
        {R"(, {"type": "FreeItem"})", true, "no stroke: not solved"},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case starts from an empty levels folder and the previous
        // one is removed before the next is built.
        FixtureAssets assets;
        // The coin sits in the tap's own stream; the fly is off to the side, reached by a bent stroke.
        assets.Write("popart_n_002.json", std::string(R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}],
          "children": [
            {"name": "Tap", "position": [-90, 190], "layer": "Ignore Raycast", "components": [
              {"type": "CircleCollider2D", "radius": 6, "isTrigger": true},
              {"type": "PointEmitter", "emit": true, "particlePerSecond": 600, "particleSpeed": 40}]},
            {"name": "Coin", "position": [-90, 160, -1], "components": [
              {"type": "SpriteRenderer", "sortingOrder": 15}, {"type": "ArtSprite", "art": "coin", "size": 24},
              {"type": "CircleCollider2D", "radius": 20, "isTrigger": true}, {"type": "ChipmunkCollider"},
              {"type": "Star", "colorID": 0})") + c.coinExtra + R"(]},
            {"name": "Fly", "position": [60, -60, -1], "components": [
              {"type": "CircleCollider2D", "radius": 13, "isTrigger": true}, {"type": "ChipmunkCollider"},
              {"type": "Fly"}]}]}]})");
        // The coin lies 30 under the tap with a radius of 20, so it spans heights 140 to 180. The
        // stroke starts at 115, below it, and so leaves the stream through the coin as it is.
        assets.Write("popart_n_002.solution.json", R"({"level": "popart_n_002", "frames": 600, "strokes": [
          [[-100, 115, 30], [-80, 100, 31], [-60, 80, 32], [-40, 60, 33], [-20, 40, 34], [0, 20, 35], [15, -10, 36],
           [30, -35, 37], [45, -50, 38]]]})");
        const LevelValidation::Line line = LevelValidation::Validate("popart_n_002");
        EXPECT_EQ(line.ok, c.ok) << line.text;
        EXPECT_NE(line.text.find(c.says), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("solution: solved"), std::string::npos) << line.text;
    }
}

// The level is solvable and has a tap and a wall reaching into the interface, plus a bar that only
// seems to. The report has to name the first two, each with the full path of the interface element
// over it, and leave out the third.
TEST(LevelValidationTest, ATapOrAPieceUnderTheInterfaceFailsTheLevelNamingBoth) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    FixtureAssets assets;
    // The tap's picture and a wall's top reach up into the words "Level 2"; the solution wins, so only the
    // interface fails it. A slanted bar below Skip covers it with its box, not with its outline: not named.
    assets.Write("popart_n_002.json", R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}],
      "children": [
        {"name": "Tap", "position": [10, 205], "layer": "Ignore Raycast", "components": [
          {"type": "CircleCollider2D", "radius": 6, "isTrigger": true},
          {"type": "PointEmitter", "emit": true, "particlePerSecond": 250, "particleSpeed": 40}],
         "children": [{"name": "Picture", "position": [0, 18], "components": [
           {"type": "SpriteRenderer", "sortingOrder": 10}, {"type": "ArtSprite", "art": "tap", "size": 40}]}]},
        {"name": "Wall", "position": [-40, 150], "components": [
          {"type": "PolygonCollider2D", "points": [[-5, -100], [-5, 100], [5, 100], [5, -100]]},
          {"type": "ChipmunkCollider"}, {"type": "LevelShape"}]},
        {"name": "Bar", "position": [97, 164], "rotation": -35, "components": [
          {"type": "PolygonCollider2D", "points": [[-50, -3], [-50, 3], [50, 3], [50, -3]]},
          {"type": "ChipmunkCollider"}, {"type": "LevelShape"}]},
        {"name": "Fly", "position": [100, -60, -1], "components": [
          {"type": "CircleCollider2D", "radius": 13, "isTrigger": true}, {"type": "ChipmunkCollider"},
          {"type": "Fly"}]}]}]})");
    assets.Write("popart_n_002.solution.json", R"({"level": "popart_n_002", "frames": 600, "strokes": [
      [[5, 185, 30], [20, 160, 31], [35, 130, 32], [50, 95, 33], [65, 60, 34], [80, 20, 35], [90, -20, 36],
       [95, -40, 37]]]})");
    const LevelValidation::Line line = LevelValidation::Validate("popart_n_002");
    EXPECT_FALSE(line.ok) << line.text;
    // A level that couldn't be solved would fail too; this shows the failure above doesn't come
    // from the solution.
    EXPECT_NE(line.text.find("solution: solved"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("under the interface (move it): tap \"Tap\" under \"HUD Canvas/LevelUI/Level number\""),
              std::string::npos)
        << line.text;
    // The wall is centred at height 150 with corners 100 above and below, so its top stands at
    // 250.
    EXPECT_NE(line.text.find("under the interface (move it): piece \"Wall\" under \"HUD Canvas/LevelUI/Level number\""),
              std::string::npos)
        << line.text;
    // Turned by 35 degrees, the bar of 100 by 6 has an upright box of about 85 by 62, most of it
    // empty. A test on boxes would report the bar here; a test on the outline must not.
    EXPECT_EQ(line.text.find("piece \"Bar\""), std::string::npos) << line.text;
}

// Runs a level without any stroke and checks that the switch did its work, that the drain caught
// liquid, and that a second run ends the same. The fly sits above both taps, out of the way of the
// falling liquid.
TEST(LevelRunTest, ALevelWithASwitchAndADrainReplaysToTheSameEnd) {
    LevelTestFolder folder;
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    FixtureAssets assets;
    // The tap pours onto the switch; once pressed, the gate beside it opens and a second tap starts; the
    // liquid runs down the slope into a drain.
    assets.Write("popart_n_002.json", R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}],
      "children": [
        {"name": "Tap", "position": [-90, 190], "layer": "Ignore Raycast", "components": [
          {"type": "CircleCollider2D", "radius": 6, "isTrigger": true},
          {"type": "PointEmitter", "emit": true, "particlePerSecond": 250, "particleSpeed": 40, "emitFrozenParticles": true}]},
        {"name": "LateTap", "position": [90, 190], "layer": "Ignore Raycast", "components": [
          {"type": "CircleCollider2D", "radius": 6, "isTrigger": true},
          {"type": "PointEmitter", "particlePerSecond": 250, "particleSpeed": 40, "emitFrozenParticles": true}]},
        {"name": "Switch", "position": [-90, 100, -1], "components": [
          {"type": "SpriteRenderer", "sortingOrder": 20}, {"type": "ArtSprite", "art": "switch", "size": 30},
          {"type": "CircleCollider2D", "radius": 13, "isTrigger": true}, {"type": "ChipmunkCollider"},
          {"type": "Switch", "toCollectCount": 40, "deactivate": ["Level/Gate"], "activate": ["Level/LateTap"]}]},
        {"name": "Gate", "position": [0, 60], "components": [
          {"type": "PolygonCollider2D", "points": [[-10, -60], [-10, 60], [10, 60], [10, -60]]},
          {"type": "ChipmunkCollider"}, {"type": "LevelShape"}]},
        {"name": "Slope", "position": [0, -120], "rotation": -20, "components": [
          {"type": "PolygonCollider2D", "points": [[-170, -8], [-170, 8], [170, 8], [170, -8]]},
          {"type": "ChipmunkCollider"}, {"type": "LevelShape"}]},
        {"name": "Drain", "position": [120, -190], "components": [
          {"type": "SpriteRenderer", "sortingOrder": 5}, {"type": "ArtSprite", "art": "drain", "size": 80},
          {"type": "BoxCollider2D", "size": [76, 26], "isTrigger": true}, {"type": "ChipmunkCollider"},
          {"type": "Drain"}]},
        {"name": "Fly", "position": [-130, 240, -1], "components": [
          {"type": "CircleCollider2D", "radius": 13, "isTrigger": true}, {"type": "ChipmunkCollider"},
          {"type": "Fly"}]}]}]})");
    LevelRun::Options options;
    options.level = "popart_n_002";
    options.frames = 420;
    options.stopWhenCompleted = false;
    struct End {
        bool pressed = false, gateOpen = false, lateTapPours = false;
        int drained = 0;
    };
    End end;
    // Writes into end by reference, and the same options serve both runs, so each run fills the
    // same struct.
    options.atEnd = [&end] {
        const Fluid& fluid = *Game::Instance->fluid;
        // A particle counts as drained when its freezed value isn't zero. The count is added to
        // what end already holds.
        for (int i = 0; i < fluid.particlesCount; ++i) end.drained += fluid.particles[i].freezed != 0 ? 1 : 0;
        for (Switch* s : GameObject::FindObjectsOfType<Switch>(true)) end.pressed = s->pressed();
        for (PointEmitter* tap : GameObject::FindObjectsOfType<PointEmitter>(true))
            if (tap->gameObject()->name == "LateTap") end.lateTapPours = tap->emit;
        // Passing true brings in inactive objects too. The gate is inactive once the switch is
        // pressed, so without it the loop would never meet the gate and gateOpen would stay false.
        for (LevelShape* wall : GameObject::FindObjectsOfType<LevelShape>(true))
            if (wall->gameObject()->name == "Gate") end.gateOpen = !wall->gameObject()->activeSelf();
    };
    const LevelRun::Result a = LevelRun::Run(options);
    ASSERT_TRUE(a.loaded) << a.error;
    const End first = end;
    // Without this the second run would add its drained particles to the first's, giving 300 for
    // two runs of 150, and a flag set by the first run would hide a failure in the second.
    end = End{};
    const LevelRun::Result b = LevelRun::Run(options);
    EXPECT_TRUE(first.pressed);
    EXPECT_TRUE(first.gateOpen);
    EXPECT_TRUE(first.lateTapPours);
    EXPECT_GT(first.drained, 100) << "the slope runs into the drain";
    EXPECT_EQ(first.drained, end.drained);
    EXPECT_EQ(a.particles, b.particles);
    EXPECT_EQ(a.stateHash, b.stateHash);
    EXPECT_EQ(a.items, 0) << "neither a switch nor a drain is an item";
}
