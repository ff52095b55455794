// Level object behaviours: waypoint mover, rotator, bobbing, flip-book, and the ground-rotation marker.

#include <cmath>
#include <vector>
#include "../platform/EngineTest.h"
#include "behaviours/AlwaysRotate.h"
#include "behaviours/Floating.h"
#include "behaviours/BehaviourComponents.h"
#include "behaviours/FrameByFrameAnimation.h"
#include "behaviours/Move.h"
#include "behaviours/RotateObject.h"
#include "fluid/Fluid.h"
#include "fluid/IFluidController.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "rendering/ArtSprite.h"
#include "rendering/LevelArtComponents.h"
#include "platform/system/Settings.h"

// The tests make a placed object here, add the behaviour under test, set its fields and step the
// engine with Frames(n), where 60 frames make one second.
class BehavioursTest : public EngineTest {
protected:
    // The position is set before the caller can add a component, so a behaviour that works from
    // its starting place, as Floating does, sees the placed position and not the origin.
    static GameObject* Object(Vec3 position = {}) {
        GameObject* o = GameObject::Create("Thing");
        o->transform()->SetPosition(position);
        return o;
    }
};

// Each frame covers one percent of the remaining distance, so after n frames x is 100 * (1 -
// 0.99^n), about 39.5 for n = 50. The point is approached but not reached, and with no tolerance
// the index stays at 0.
TEST_F(BehavioursTest, MoveWithZeroAccuracyKeepsApproachingTheFirstPoint) {
    Move* move = Object()->AddComponent<Move>();
    move->points = {{100, 0, 0}, {0, 100, 0}};
    move->orients = {{0, 0, 0}, {0, 0, 0}};
    Frames(50);
    EXPECT_EQ(move->indexp, 0);
    EXPECT_NEAR(move->transform()->position().x, 100 * (1 - std::pow(0.99, 50)), 1e-2);
    EXPECT_NEAR(move->transform()->position().y, 0, 1e-5);
}

TEST_F(BehavioursTest, MoveCyclesThroughWaypointsAndTheirOrientations) {
    Move* move = Object()->AddComponent<Move>();
    move->points = {{0, 0.5f, 0}, {0, 0, 0}, {0, 0.2f, 0}};
    move->orients = {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}};
    move->accuracy = 1;  // every point is within reach: each frame moves on
    std::vector<int> seen;
    for (int f = 0; f < 4; ++f) {
        Frames(1);
        seen.push_back(move->indexp);
        EXPECT_EQ(move->indexo, move->indexp);
        EXPECT_EQ(move->targetOr, move->orients[move->indexp]);
        EXPECT_EQ(move->targetPos, move->points[move->indexp]);
    }
    // The index starts at 0 and the first frame already advances it, so the record begins with 1;
    // after the last waypoint, 2, it wraps to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// Turning uses the same one percent a frame as moving: 1% of 90 degrees is 0.9.
TEST_F(BehavioursTest, MoveTurnsOnePercentTowardsTheTargetOrientation) {
    Move* move = Object()->AddComponent<Move>();
    move->points = {{50, 0, 0}};
    move->orients = {{0, 0, 90}};
    Frames(1);
    EXPECT_NEAR(move->transform()->eulerAngles().z, 0.9f, 1e-3f);
}

TEST_F(BehavioursTest, MoveWithoutWaypointsStaysPut) {
    Move* move = Object({3, 4, 0})->AddComponent<Move>();
    Frames(3);
    EXPECT_EQ(move->transform()->position(), (Vec3{3, 4, 0}));
}

TEST_F(BehavioursTest, AlwaysRotateTurnsAtItsRatesInDegreesPerSecond) {
    struct Case {
        float z, y;
    };
    for (const Case c : {Case{90, 0}, Case{-45, 0}, Case{0, 30}}) {
        AlwaysRotate* r = Object()->AddComponent<AlwaysRotate>();
        r->rotationSpeed = c.z;
        r->rotationSpeedY = c.y;
        Frames(60);  // one second
        const Vec3 e = r->transform()->eulerAngles();
        // An angle may come back as -45 or as 315; adding 360 and taking the remainder brings both
        // forms to 315, so the comparison does not depend on which one is reported.
        EXPECT_NEAR(std::fmod(e.z + 360, 360), std::fmod(c.z + 360, 360), 0.05f) << c.z;
        EXPECT_NEAR(std::fmod(e.y + 360, 360), std::fmod(c.y + 360, 360), 0.05f) << c.y;
        GameObject::Destroy(r->gameObject());
        Frames(1);
    }
}

// The height is the placed y plus sin(time * speed) * amplitude: 7 + sin(0.5 * 2) * 2, about 8.68.
// x and z keep their placed values.
TEST_F(BehavioursTest, FloatingBobsAboutItsPlacedLocalPosition) {
    Floating* f = Object({5, 7, 1})->AddComponent<Floating>();
    Frames(30);  // half a second of bobbing at the default 2 rad/s and 2 units
    const Vec3 p = f->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.z, 1);
    EXPECT_NEAR(p.y, 7 + std::sin(0.5f * 2) * 2, 1e-3f);
}

TEST_F(BehavioursTest, FrameByFrameAnimationLoopsThroughItsFrames) {
    GameObject* o = Object();
    SpriteRenderer* renderer = o->AddComponent<SpriteRenderer>();
    FrameByFrameAnimation* anim = o->AddComponent<FrameByFrameAnimation>();
    for (int i = 0; i < 3; ++i) anim->frames.push_back(std::make_shared<Sprite>());
    anim->interval = 0.1f;
    std::vector<int> shown;  // frame index, recorded at each change
    // 45 frames last 0.75 s and hold seven changes 0.1 s apart, near frames 6, 12 and so on to 42.
    // The eighth would fall near 48, so a change that comes a frame late through rounding does not
    // alter the list.
    for (int f = 0; f < 45; ++f) {
        Frames(1);
        int n = 0;
        while (anim->frames[n] != renderer->sprite) ++n;
        if (shown.empty() || shown.back() != n) shown.push_back(n);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
}

TEST_F(BehavioursTest, FrameByFrameAnimationWithoutFramesLeavesThePicture) {
    GameObject* o = Object();
    SpriteRenderer* renderer = o->AddComponent<SpriteRenderer>();
    auto picture = std::make_shared<Sprite>();
    renderer->sprite = picture;
    o->AddComponent<FrameByFrameAnimation>();
    Frames(3);
    EXPECT_EQ(renderer->sprite, picture);
}

TEST_F(BehavioursTest, FrameByFrameAnimationFromALevelFilePlaysItsPicturesAtTheObjectsSize) {
    Scene* scene = SceneManager::CreateScene("level");
    RegisterRenderComponents();
    RegisterArtComponents();
    RegisterBehaviourComponents();
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [{"name": "Tap", "components": [
        {"type": "SpriteRenderer"}, {"type": "ArtSprite", "art": "tap", "size": 40},
        {"type": "FrameByFrameAnimation", "frames": ["tap_spin_1", "tap_spin_2"], "interval": 0.25}]}]})"),
                                      "level.json", *scene, &error))
        << error;
    // The animation names its pictures without a size; the 40 comes from the ArtSprite on the same
    // object.
    const auto* renderer = scene->objects().front()->GetComponent<SpriteRenderer>();
    Frames(1);
    EXPECT_EQ(renderer->sprite, ArtSprite::Get("tap_spin_1", 40));
    // This makes 21 frames in all, between the first change near 15 and the second near 30; the
    // next 15 lead to 36, past the return to the first picture.
    Frames(20);  // the frames change about every 15
    EXPECT_EQ(renderer->sprite, ArtSprite::Get("tap_spin_2", 40));
    Frames(15);
    EXPECT_EQ(renderer->sprite, ArtSprite::Get("tap_spin_1", 40));
}

TEST_F(BehavioursTest, RotateObjectTiltsTheGroundFieldToItsRotation) {
    // The fluid settings are in place before the Fluid is made, and the test ends by setting an
    // empty object so that they do not reach later tests.
    Settings::Set(nlohmann::json::parse(R"({"fluid": {"capacity": 4,
        "simulationPars": {"h": 8, "maxDisplacement": 40, "viscocityA": 1, "viscocityB": 0.05, "k": 30, "knear": 120,
                           "restDensity": 3, "r": 1, "velocityLimit": 60, "gravity": [0, -12], "springK": 1},
        "knownColors": [], "ChipmunkCollisions": false, "groundTexturePadding": 0}})"));
    Fluid* fluid = GameObject::Create("Fluid")->AddComponent<Fluid>();
    GameObject* level = Object();
    level->transform()->SetEulerAngles({0, 0, 30});
    // RotateObject is given no reference to the fluid, yet its object's 30 degrees about z must
    // arrive in the Fluid created above.
    level->AddComponent<RotateObject>();
    Frames(1);
    EXPECT_NEAR(fluid->groundCollisionsRotation.z, 30, 1e-3f);
    Settings::Set(nlohmann::json::object());
}
