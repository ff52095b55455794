// Level files name the game's components and their fields as designed; bad values say where they are.

#include <gtest/gtest.h>
#include "behaviours/AlwaysRotate.h"
#include "behaviours/BehaviourComponents.h"
#include "behaviours/Floating.h"
#include "behaviours/FrameByFrameAnimation.h"
#include "behaviours/Move.h"
#include "fluid/FluidComponents.h"
#include "fluid/FluidEmitter.h"
#include "fluid/PointEmitter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace {
// Registers the component types on each call, so repeating the registration has to be harmless,
// and then loads the text under the name level.json, which error messages quote. The text must be
// well-formed JSON, as parse throws otherwise; false therefore means that the loader refused the
// content.
bool Load(const char* text, Scene& scene, std::string* error) {
    RegisterFluidComponents();
    RegisterBehaviourComponents();
    return SceneLoader::LoadJson(nlohmann::json::parse(text), "level.json", scene, error);
}
} // namespace

TEST(ComponentRegistrationTest, ReadsTheDesignedFieldNames) {
    Scene scene("level");
    std::string error;
    // Move gets as many orients as points, two of each; the test below has one point with no
    // orients refused.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Thing", "components": [
        {"type": "Move", "points": [[1, 2, 0], [3, 4, 0]], "orients": [[0, 0, 90], [0, 0, 0]], "accuracy": 0.5},
        {"type": "AlwaysRotate", "rotationSpeed": 45, "rotationSpeedY": 10},
        {"type": "Floating", "moveAmplitude": 3, "moveSpeed": 1.5},
        {"type": "FrameByFrameAnimation", "interval": 0.25},
        {"type": "RotateObject"},
        {"type": "PointEmitter", "emit": true, "emitFrozenParticles": true, "particlePerSecond": 90,
         "particleSpeed": 12, "colorID": 2},
        {"type": "FluidEmitter", "emitAsStart": 150}]}]})",
                     scene, &error))
        << error;
    // The scene owns the object; o and the component pointers are borrowed and hold only while the
    // scene lives.
    GameObject* o = scene.objects().front().get();
    const Move* move = o->GetComponent<Move>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->points.size(), 2u);
    EXPECT_EQ(move->orients[0].z, 90);
    // 0.5, 1.5 and 0.25 are exact in binary floating point, so plain equality is enough for these
    // fields.
    EXPECT_EQ(move->accuracy, 0.5f);
    EXPECT_EQ(o->GetComponent<AlwaysRotate>()->rotationSpeedY, 10);
    EXPECT_EQ(o->GetComponent<Floating>()->moveSpeed, 1.5f);
    EXPECT_EQ(o->GetComponent<FrameByFrameAnimation>()->interval, 0.25f);
    const PointEmitter* tap = o->GetComponent<PointEmitter>();
    EXPECT_TRUE(tap->emit && tap->emitFrozenParticles);
    EXPECT_EQ(tap->particlePerSecond, 90);
    EXPECT_EQ(tap->particleSpeed, 12);
    EXPECT_EQ(tap->colorID, 2);
    EXPECT_EQ(o->GetComponent<FluidEmitter>()->emitAsStart, 150);
}

TEST(ComponentRegistrationTest, RefusesValuesTheComponentsCannotUse) {
    struct Case {
        const char* component;
        // Text that the error has to contain: a field name, or a longer piece such as the one with
        // frames[1], where the zero-based index picks out the second entry because the first, tap,
        // is accepted.
        const char* field;
    };
    const Case cases[] = {
        {R"({"type": "Move", "points": [[1, 2, 0]], "orients": []})", "orients"},
        {R"({"type": "PointEmitter", "colorID": 70000})", "colorID"},
        {R"({"type": "PointEmitter", "particlePerSecond": "fast"})", "particlePerSecond"},
        {R"({"type": "FrameByFrameAnimation", "frames": ["tap", "no_such_art"]})", "field \"frames[1]\": no picture"},
        {R"({"type": "FrameByFrameAnimation", "frames": "tap"})", "frames"},
        {R"({"type": "FrameByFrameAnimation", "frames": ["../../secret"]})", "frames[0]"},
        {R"({"type": "FrameByFrameAnimation", "interval": 0})", "interval"},
    };
    for (const Case& c : cases) {
        // Each case gets a new scene and error text, so nothing left by one refused load can
        // satisfy the checks of the next.
        Scene scene("level");
        std::string error;
        const std::string doc = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
        EXPECT_FALSE(Load(doc.c_str(), scene, &error)) << c.component;
        EXPECT_NE(error.find("level.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}
