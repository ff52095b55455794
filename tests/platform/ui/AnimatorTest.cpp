/*
 * Checks animation controllers read from JSON and the component that plays them on an object and
 * its children. The fixture builds an object with a Body child and hands it a controller with two
 * states; the tests play a state, run a number of frames at 60 to the second and compare keyed
 * values and event frames with the clip's times. Other tests cover errors in controller files,
 * controllers named by a screen file, copies of an animated object, and sprite tracks on a world
 * renderer.
 */
#include <nlohmann/json.hpp>
#include "UiTest.h"
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VectorArt.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/system/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/MethodRegistry.h"
#include "platform/ui/UiComponents.h"

namespace {
struct Fly : ComponentOf<Fly> {
    std::vector<int> explosions;  // frames
    void PlayExplosion() { explosions.push_back(Time::frameCount); }
};

// Both clips last one second and call PlayExplosion at 0.5 s, which is 30 frames in. Only idle
// loops. In fly_explosion the scale of Body peaks at 2 on that same frame, so one moment can check
// both the event and a track.
const char* kController = R"({"defaultState": "idle", "states": {
    "idle": {"length": 1, "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 360]]}],
             "events": [{"time": 0.5, "component": "Fly", "method": "PlayExplosion"}]},
    "fly_explosion": {"length": 1, "tracks": [
        {"path": "Body", "property": "scale", "keys": [[0, 1], [0.5, 2], [1, 0]]},
        {"path": "Body", "property": "alpha", "keys": [[0, 1], [1, 0]]},
        {"path": "Body", "property": "active", "keys": [[0, true], [1, false]]}],
      "events": [{"time": 0.5, "component": "Fly", "method": "PlayExplosion"}]}}})";
} // namespace

class AnimatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MethodRegistry::Register<Fly>("Fly", "PlayExplosion", &Fly::PlayExplosion);
        fly = GameObject::Create("Fly");
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(fly->transform(), false);
        body->AddComponent<RectTransform>();
        image = body->AddComponent<Image>();
        flyComponent = fly->AddComponent<Fly>();
        animator = fly->AddComponent<Animator>();
        // The controller refers to Body by path and to PlayExplosion by name, so the child, the
        // component and the registered method are all in place before it is set.
        animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(kController), "fly.anim.json"));
    }
    GameObject* fly = nullptr;
    Image* image = nullptr;
    Fly* flyComponent = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, AnEventFiresOnceOnTheFrameItsTimeIsReached) {
    Frames(1);
    animator->Play("fly_explosion");
    int played = Time::frameCount;
    Frames(29);
    EXPECT_TRUE(flyComponent->explosions.empty()) << "0.483 s in";
    Frames(1);
    EXPECT_EQ(flyComponent->explosions, std::vector<int>{played + 30});
    EXPECT_NEAR(image->transform()->localScale().x, 2, 1e-3f);
    // This makes 70 frames, 10 past the end of the clip. The values of the last keys stay on the
    // object: alpha 0, and Body switched off.
    Frames(40);
    EXPECT_EQ(flyComponent->explosions.size(), 1u) << "a clip that does not loop fires its events once";
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_NEAR(image->color.a, 0, 1e-5f);
}

TEST_F(AnimatorTest, ALoopingStateFiresEveryLoopAndPlayRestarts) {
    animator->Play("idle");
    int played = Time::frameCount;
    Frames(150);  // 2.5 loops
    // The event time comes round at 0.5, 1.5 and 2.5 s, hence 30, 90 and 150 frames after Play.
    // The rotation has made two and a half turns by then, 900 degrees, which reads as 180.
    EXPECT_EQ(flyComponent->explosions, (std::vector<int>{played + 30, played + 90, played + 150}));
    EXPECT_TRUE(animator->IsPlaying("idle"));
    EXPECT_NEAR(fly->transform()->localEulerAngles().z, 180, 0.1f);
    // Playing the state that is already current starts it again from time 0 instead of being
    // ignored.
    animator->Play("idle");
    EXPECT_NEAR(animator->time(), 0, 1e-6f);
    Log::SetQuiet(true);
    // An unknown name leaves the current state as it was.
    animator->Play("no_such_state");
    Log::SetQuiet(false);
    EXPECT_EQ(animator->currentState(), "idle");
}

TEST(AnimatorFileTest, ClipErrorsAndBadBindingsNameTheFileAndTheField) {
    struct Case {
        const char* controller;
        const char* says;
    };
    // In order: a clip of no length, an unknown property, a key earlier than the one before it, an
    // event after the clip's end, and a default state that does not exist. In keys[1][0] the first
    // index picks the key and the second its time.
    const Case cases[] = {
        {R"({"states": {"a": {"length": 0}}})", "states.a.length"},
        {R"({"states": {"a": {"length": 1, "tracks": [{"property": "size", "keys": [[0, 1]]}]}}})", "states.a.tracks[0].property"},
        {R"({"states": {"a": {"length": 1, "tracks": [{"property": "scale", "keys": [[0, 1], [-1, 2]]}]}}})", "states.a.tracks[0].keys[1][0]"},
        {R"({"states": {"a": {"length": 1, "events": [{"time": 2, "component": "Fly", "method": "X"}]}}})", "states.a.events[0].time"},
        {R"({"states": {"a": {"length": 1}}, "defaultState": "b"})", "defaultState"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::FromJson(nlohmann::json::parse(c.controller), "screens/fly.anim.json");
            // Reached when nothing was thrown. An exception that is not a runtime_error, such as
            // one of the JSON library's own, would pass the handler below and fail the test as
            // well.
            ADD_FAILURE() << c.controller;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("screens/fly.anim.json: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST_F(AnimatorTest, AScreenFileChecksTheControllersPathsAndMethods) {
    RegisterUiComponents();
    ComponentRegistry::Register<Fly>("Fly");
    std::string root = Assets::Root();
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    auto dir = std::filesystem::temp_directory_path() / ("pourline-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "screens");
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / "screens" / name) << text; };
    write("good.anim.json", kController);
    write("typo.anim.json", R"({"states": {"a": {"length": 1, "events": [{"time": 0.5, "component": "Fly", "method": "PlayExplsion"}]}}})");
    write("path.anim.json", R"({"states": {"a": {"length": 1, "tracks": [{"path": "Wing", "property": "alpha", "keys": [[0, 1]]}]}}})");
    Assets::SetRoot(dir.string());
    auto load = [](const char* controller, std::string& error) {
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": [{"name": "Fly", "components": [{"type": "Fly"},
            {"type": "Animator", "controller": ""}], "children": [{"name": "Body"}]}]})");
        // Fills in the empty controller field of the Animator, the second component of the only
        // top-level object, so that one document serves every case.
        doc["objects"][0]["components"][1]["controller"] = controller;
        Scene scene("fly");
        return SceneLoader::LoadJson(doc, "screens/fly.json", scene, &error);
    };
    std::string error;
    EXPECT_TRUE(load("screens/good.anim.json", error)) << error;
    // The path into the screen file is expected in each message next to the reason, because the
    // faulty controller may be shared and the screen is where it was asked for.
    const char* where = "screens/fly.json: object \"Fly\", components[1] (Animator), field \"controller\"";
    const std::pair<const char*, const char*> bad[] = {
        {"screens/none.anim.json", "screens/none.anim.json"},
        {"screens/typo.anim.json", "states.a.events[0]: \"Fly\" has no method \"PlayExplsion\""},
        {"screens/path.anim.json", "states.a.tracks[0].path: no child \"Wing\""},
        // An endless stream outside the assets folder is never opened.
        {"../../../../../../../../dev/zero", "is not a name inside the assets folder"},
        {"/dev/zero", "is not a name inside the assets folder"},
    };
    for (auto [file, says] : bad) {
        EXPECT_FALSE(load(file, error)) << file;
        EXPECT_NE(error.find(where), std::string::npos) << error;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    // The assets root is shared by the whole process, so the saved one goes back before the
    // temporary folder is removed.
    Assets::SetRoot(root);
    std::filesystem::remove_all(dir);
}

TEST_F(AnimatorTest, ACopyAnimatesItsOwnChildren) {
    animator->Play("fly_explosion");
    Frames(10);
    GameObject* copy = GameObject::Instantiate(*fly);
    Frames(1);
    // The copy starts its clip 11 frames after the original. After the 30 frames below it is at
    // 0.5 s with scale 2, while the original is at 41 / 60 = 0.683 s with scale 1.27. If the copy
    // still drove the original's Body, these two values could not both hold.
    copy->GetComponent<Animator>()->Play("fly_explosion");
    Frames(30);
    Transform* copyBody = copy->transform()->Find("Body");
    // 41 frames in, the original's body shrinks from 2 (at 0.5 s) towards 0 (at 1 s).
    EXPECT_NEAR(image->transform()->localScale().x, 2 - 2 * (41.0f / 60 - 0.5f) / 0.5f, 1e-3f) << "the original keeps its own clock";
    EXPECT_NEAR(copyBody->localScale().x, 2, 1e-3f) << "the copy's body follows the copy's clip";
}

TEST_F(AnimatorTest, ASpriteTrackOnASpriteRendererKeepsTheSizeOfTheSpriteItReplaces) {
    const char* controller = R"({"states": {"burst": {"length": 0.2, "tracks": [
        {"property": "sprite", "keys": [[0, "art/fly_burst_1"], [0.1, "art/fly_burst_2"]]}]}}})";
    GameObject* o = GameObject::Create("World fly");
    auto* renderer = o->AddComponent<SpriteRenderer>();
    // The checks below read 64 as the longer side in pixels and 40 as the longer side in world
    // units.
    renderer->sprite = VectorArt::LoadArtSprite("fly", 64, 40);
    ASSERT_TRUE(renderer->sprite);
    auto* a = o->AddComponent<Animator>();
    a->SetController(AnimatorController::FromJson(nlohmann::json::parse(controller), "burst.anim.json"));
    Frames(1);
    a->Play("burst");
    // No frame has run since Play, so the first key must have been applied by Play itself.
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->name, "fly_burst_1") << "the first key shows at once";
    const Vec2 size = renderer->sprite->size();
    EXPECT_NEAR(std::max(size.x, size.y), 40, 1e-3f) << "as large in the world as the fly";
    EXPECT_EQ(std::max(renderer->sprite->rect.width, renderer->sprite->rect.height), 64) << "and as sharp";
    // Six frames are 0.1 s, the time of the second key. The size must hold across this change too,
    // not just when the original sprite is replaced.
    Frames(6);
    EXPECT_EQ(renderer->sprite->name, "fly_burst_2");
    EXPECT_NEAR(std::max(renderer->sprite->size().x, renderer->sprite->size().y), 40, 1e-3f);
}
