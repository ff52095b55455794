/*
 * Checks that a Switch counts the liquid touching it and, once the count is passed, turns some
 * objects off and others on. The tests feed it contacts by hand, through real particles, or skip
 * the counting with Press. Results are read from the object's active state, from Physics2D and
 * from the liquid's own shape space, since a wall has to leave or join both. Other tests cover
 * loading a switch from JSON, its rising fill and its dotted wires. Frames have to run between a
 * change and most checks.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "GameSceneTest.h"
#include "fluid/PointEmitter.h"
#include "level/Switch.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "rendering/ProgressFill.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/SceneLoader.h"

namespace {
// Far enough from each other and from the switch at the origin that a point query at either place
// can meet only the piece put there.
constexpr Vec2 kGateAt{80, 0};
constexpr Vec2 kRampAt{-80, -100};

// One native pass with a particle resting just above the gate's top: 1 when the shape space still holds
// the gate (it pushes the particle out), 0 when it has left.
int GateContacts(ChipmunkCollider& gate) {
    std::vector<FluidParticle> particles(1);
    // The gate is 10 high, so its top is 5 above the centre. A particle of radius 1 at 5.5 reaches
    // 0.5 into it, and equal pos and prevPos give it no motion of its own.
    particles[0].pos = particles[0].prevPos = FluidVec2{kGateAt.x, kGateAt.y + 5.5f};
    FluidSimulationPars pars{};
    pars.r = 1;
    pars.capacity = 1;
    FluidPlugin::ResolveFluidShapeSpaceCollisions(particles.data(), 1, &pars, 0);
    // Reads what the pass just above recorded, so the two calls have to stay in this order.
    return FluidPlugin::GetCollidedBodyParticles(gate.body(), nullptr);
}

// A press is expected when contacts exceeds toCollectCount, not when it reaches it: 20 of 20
// leaves the switch alone, 21 presses it, and a count of 0 still needs one touch.
struct PressCase {
    const char* name;
    int toCollectCount;
    int contacts;  // one a step
    bool pressed;
};
} // namespace

class SwitchTest : public GameSceneTest, public ::testing::WithParamInterface<PressCase> {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Comes before any ChipmunkCollider is made, so no shape from an earlier test can touch
        // the probe particle in GateContacts.
        FluidPlugin::RecreateShapeSpace();
        sw = AddItem<Switch>("Switch", {0, 0});
        gate = Piece("Gate", kGateAt, true);
        ramp = Piece("Ramp", kRampAt, false);
        GameObject* t = GameObject::Create("LateTap");
        t->transform()->SetParent(root->transform());
        t->transform()->SetPosition({-80, 200, 0});
        t->AddComponent<CircleCollider2D>()->SetRadius(6);
        tap = t->AddComponent<PointEmitter>();
        tap->particlePerSecond = 600;
        sw->deactivate = {gate->transform()};
        // The ramp is an inactive object that the press makes active. The tap's object stays
        // active throughout, and for it the press shows in its emit flag.
        sw->activate = {t->transform(), ramp->transform()};
        Frames(1);
        game->BeginPlay();
        Frames(40);  // past the taps' start delay
    }
    GameObject* Piece(const char* name, Vec2 at, bool active) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(root->transform());
        o->transform()->SetPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>()->SetSize({40, 10});
        o->AddComponent<ChipmunkCollider>();
        // Comes last, so the ramp has both its colliders before it is made inactive.
        o->SetActive(active);
        return o;
    }
    Switch* sw = nullptr;
    GameObject* gate = nullptr;
    GameObject* ramp = nullptr;
    PointEmitter* tap = nullptr;
};

TEST_P(SwitchTest, EnoughContactsOpenTheGateAndStartTheTap) {
    const PressCase& c = GetParam();
    // SetUp has already begun play, so the switch has to read this count later than BeginPlay.
    sw->toCollectCount = c.toCollectCount;
    // Used again after the press: the gate is made inactive, not destroyed, so its collider can
    // still be asked for contacts.
    ChipmunkCollider* gateShape = gate->GetComponent<ChipmunkCollider>();
    // These three must hold before the press. A gate that never entered the shape space would
    // otherwise pass the check for 0 contacts at the end.
    ASSERT_EQ(GateContacts(*gateShape), 1) << "the closed gate holds the liquid back";
    ASSERT_EQ(Physics2D::OverlapPoint(kGateAt), gate->GetComponent<Collider2D>());
    ASSERT_EQ(fluid->particlesCount, 0) << "the late tap is dry";

    // Each turn stands for one collision pass with a single touch. The switch has to add contacts
    // up across passes, because a count restarted by each pass would never get beyond 1.
    for (int i = 0; i < c.contacts; ++i) {
        sw->OnStartSpecialCollisions();
        sw->OnCollideWithParticle(i, nullptr);
        sw->OnEndSpecialCollisions();
    }
    Frames(30);
    EXPECT_EQ(sw->pressed(), c.pressed);
    EXPECT_EQ(gate->activeSelf(), !c.pressed);
    EXPECT_EQ(Physics2D::OverlapPoint(kGateAt) != nullptr, !c.pressed) << "the gate's collider leaves the physics";
    EXPECT_EQ(GateContacts(*gateShape), c.pressed ? 0 : 1) << "and the liquid's shape space";
    EXPECT_EQ(ramp->activeSelf(), c.pressed);
    EXPECT_EQ(Physics2D::OverlapPoint(kRampAt) != nullptr, c.pressed) << "an activated wall takes part";
    EXPECT_EQ(tap->emit, c.pressed);
    // At 600 particles a second the tap needs a sixth of a second of game time to reach 100, which
    // the frames above have to cover.
    if (c.pressed) EXPECT_GT(fluid->particlesCount, 100) << "the tap pours at once, its start delay long past";
    else EXPECT_EQ(fluid->particlesCount, 0);
}

// The last argument names each case after PressCase::name. GoogleTest accepts only letters, digits
// and underscores there, so new names must keep to them.
INSTANTIATE_TEST_SUITE_P(Counts, SwitchTest,
                         ::testing::Values(PressCase{"at_the_count_not_yet", 20, 20, false},
                                           PressCase{"one_more_presses", 20, 21, true},
                                           PressCase{"count_0_first_contact", 0, 1, true},
                                           PressCase{"count_0_untouched", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// These give their tests the plain scene, without the parameter, gate, ramp and tap of SwitchTest.
class SwitchOnceTest : public GameSceneTest {};
class SwitchFileTest : public GameSceneTest {};

TEST_F(SwitchOnceTest, ASwitchActsOnceAndAWallThatComesBackRejoinsTheShapeSpace) {
    FluidPlugin::RecreateShapeSpace();
    Switch* sw = AddItem<Switch>("Switch", {0, 0});
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetParent(root->transform());
    gate->transform()->SetPosition({kGateAt.x, kGateAt.y, 0});
    gate->AddComponent<BoxCollider2D>()->SetSize({40, 10});
    auto* shape = gate->AddComponent<ChipmunkCollider>();
    sw->deactivate = {gate->transform()};
    Frames(1);
    game->BeginPlay();
    Frames(1);
    ASSERT_EQ(GateContacts(*shape), 1);
    sw->Press();
    Frames(1);
    EXPECT_EQ(GateContacts(*shape), 0);
    gate->SetActive(true);  // something else brings it back
    // Were this press to act, it would turn the gate off again and the activeSelf check below
    // would fail.
    sw->Press();
    Frames(1);
    EXPECT_TRUE(gate->activeSelf()) << "a second press does nothing";
    EXPECT_EQ(GateContacts(*shape), 1) << "the exporter reports it active again";
}

TEST_F(SwitchFileTest, ASwitchPathThatNamesNoObjectStopsTheLoad) {
    // Paths start at the root object, so in the second row "Level/Tap" is found and a bare "Tap"
    // is not. One good path does not excuse a bad one in the same field.
    struct Case {
        const char* fields;
        const char* says;
    } cases[] = {
        {R"("deactivate": ["Level/Gat"])", R"(field "deactivate": no object at "Level/Gat")"},
        {R"("deactivate": ["Level/Gate"], "activate": ["Level/Tap", "Tap"])", R"(field "activate": no object at "Tap")"},
        {R"("activate": "Level/Gate")", R"(field "activate": expected an array of object paths)"},
        {R"("pressedArt": "switch_of")", R"(field "pressedArt": no picture)"},
    };
    for (const Case& c : cases) {
        // The row's fields go into the Switch component right after its type, and the closing text
        // ends that component and everything around it.
        const std::string text = std::string(R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}],
          "children": [{"name": "Gate"}, {"name": "Tap"},
            {"name": "Switch", "components": [{"type": "Switch", )") + c.fields + "}]}]}]}";
        Scene scene("broken");
        std::string error;
        EXPECT_FALSE(SceneLoader::LoadJson(nlohmann::json::parse(text), "popart_n_031.json", scene, &error)) << c.fields;
        // File, object and field are looked for separately, so the wording between them may change
        // but none of the three may be dropped.
        EXPECT_NE(error.find("popart_n_031.json"), std::string::npos) << error;
        EXPECT_NE(error.find("object \"Level/Switch\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(SwitchOnceTest, WithTheNativeShapeSpaceTheSwitchCountsWhatTouchedItInTheLastPass) {
    FluidPlugin::RecreateShapeSpace();
    fluid->ChipmunkCollisions = true;
    Switch* sw = AddItem<Switch>("Switch", {0, 0});
    sw->toCollectCount = 5;
    Frames(1);
    game->BeginPlay();
    // The particles sit at x -6, 0 and 6, all on the switch. One pass gives 3 contacts, short of
    // the 5 to be exceeded; a second like it makes 6 and presses.
    for (int i = 0; i < 3; ++i) fluid->AddParticle({-6.0f + 6 * (float)i, 0}, {0, 0}, 0, false);
    Frames(1);
    EXPECT_FALSE(sw->pressed()) << "three contacts";
    Frames(2);
    EXPECT_GT(sw->contacts(), 5);
    EXPECT_TRUE(sw->pressed());
}

TEST_F(SwitchOnceTest, TheLiquidTakenRisesInsideThePictureUntilThePress) {
    Switch* sw = AddItem<Switch>("Switch", {0, 0});
    sw->gameObject()->AddComponent<SpriteRenderer>();
    sw->toCollectCount = 20;
    Frames(1);
    game->BeginPlay();
    // The test adds no ProgressFill itself, so the one found was made for the switch.
    std::vector<ProgressFill*> fills = sw->gameObject()->GetComponentsInChildren<ProgressFill>();
    ASSERT_EQ(fills.size(), 1u);
    auto* fill = fills[0]->GetComponent<SpriteRenderer>();
    const int progress = Shader::PropertyToID("_Progress");
    // Adds n contacts, then runs a frame so that the fill can follow. 10 of 20 shows 0.5, and 11
    // more make 21, which presses.
    auto touch = [&](int n) {
        for (int i = 0; i < n; ++i) sw->OnCollideWithParticle(i, nullptr);
        Frames(1);
    };
    // The fallback of -1 tells a property that was never set from one set to 0.
    EXPECT_FLOAT_EQ(fill->propertyBlock.GetFloat(progress, -1), 0);
    touch(10);
    EXPECT_FLOAT_EQ(fill->propertyBlock.GetFloat(progress, -1), 0.5f);
    EXPECT_GT(fill->sortingOrder, sw->GetComponent<SpriteRenderer>()->sortingOrder) << "drawn over the picture";
    touch(11);
    EXPECT_TRUE(sw->pressed());
    EXPECT_FALSE(fill->gameObject()->activeInHierarchy()) << "the pressed picture has a shape of its own";
}

TEST_F(SwitchOnceTest, DottedWiresRunToWhatItActsOnUntilThePress) {
    Switch* sw = AddItem<Switch>("Switch", {0, 0});
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetParent(root->transform());
    gate->transform()->SetPosition({80, 60, 0});
    GameObject* lateTap = GameObject::Create("LateTap");
    lateTap->transform()->SetParent(root->transform());
    lateTap->transform()->SetPosition({0, -5, 0});  // too close for a wire to show between them
    lateTap->SetActive(false);
    sw->deactivate = {gate->transform()};
    sw->activate = {lateTap->transform()};
    Frames(1);
    game->BeginPlay();
    const std::vector<LineRenderer*> dashes = sw->gameObject()->GetComponentsInChildren<LineRenderer>();
    // Without this an empty list would skip the loops and pass unnoticed.
    ASSERT_FALSE(dashes.empty());
    for (LineRenderer* dash : dashes)
        for (const Vec3& p : dash->positions()) {
            // The gate is at (80, 60), so points on its wire have y = 0.75 x. A dash towards the
            // tap straight below would have x 0 and a negative y, and fail.
            EXPECT_NEAR(p.y, p.x * 0.75f, 1e-3) << "on the way to the gate";
            const float from = std::hypot(p.x, p.y), to = std::hypot(p.x - 80, p.y - 60);
            EXPECT_GT(from, 10) << "clear of the switch";
            EXPECT_GT(to, 10) << "clear of the gate";
        }
    sw->Press();
    // No frame runs after Press, so the dashes have to be gone by the time it returns.
    EXPECT_TRUE(sw->gameObject()->GetComponentsInChildren<LineRenderer>().empty()) << "a pressed switch has done its work";
}
