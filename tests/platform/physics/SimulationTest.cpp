/*
 * Runs the physics step through Frames and checks what it does to GameObjects: bodies fall, rest,
 * turn and are removed, and transforms and colliders follow. Data passes both ways, since a
 * Transform set by a test reaches the body and the stepped pose is written back to the Transform.
 * Later tests create components by copying a template or an object and by loading a JSON scene,
 * then use Physics2D queries to see whether the fixtures are in place.
 */
#include <cmath>
#include <nlohmann/json.hpp>
#include "PhysicsTest.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace {

class SimulationTest : public PhysicsTest {};

TEST_F(SimulationTest, DynamicBoxComesToRestOnStaticPolygon) {
    // A ground slab with a bump, as an outline: concave, so several fixtures.
    Polygon({0, 0}, {{-50, -10}, {50, -10}, {50, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 0}, {-50, 0}});
    // The crate starts over the flat part of the slab, clear of the bump at x 6 to 10. Half its
    // height of 2 gives the resting centre y = 1.
    GameObject* crate = At("crate", {-20, 10});
    crate->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    auto* body = crate->AddComponent<Rigidbody2D>();
    ASSERT_EQ(crate->GetComponent<BoxCollider2D>()->attachedRigidbody(), body);

    Frames(10);
    EXPECT_LT(crate->transform()->position().y, 10) << "the transform follows the falling body";
    Frames(230);
    Vec3 p = crate->transform()->position();
    EXPECT_NEAR(p.y, 1, 0.05f) << "resting on the slab's top at y = 0";
    EXPECT_NEAR(p.x, -20, 0.05f);
    EXPECT_NEAR(body->velocity().magnitude(), 0, 0.05f);
    EXPECT_NEAR(crate->transform()->eulerAngles().z, 0, 0.5f);
}

TEST_F(SimulationTest, GravityIsASetting) {
    Physics2D::SetGravity({0, 0});
    GameObject* o = At("floating", {0, 0});
    o->AddComponent<CircleCollider2D>();
    o->AddComponent<Rigidbody2D>()->SetVelocity({3, 0});
    // 60 frames make one second, so 3 units a second gives x = 3. An unchanged y shows that the
    // zero gravity was used.
    Frames(60);
    EXPECT_NEAR(o->transform()->position().x, 3, 1e-3f);
    EXPECT_NEAR(o->transform()->position().y, 0, 1e-6f);
}

TEST_F(SimulationTest, TeleportingAKinematicBodysTransformMovesItsColliders) {
    GameObject* mover = At("mover", {0, 0});
    auto* body = mover->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* arm = At("arm", {10, 0});
    arm->transform()->SetParent(mover->transform(), true);
    auto* armCollider = arm->AddComponent<CircleCollider2D>();
    EXPECT_EQ(armCollider->attachedRigidbody(), body) << "a child's collider rides on its ancestor's body";

    // The arm sits 10 along the mover's x axis. A turn of 90 degrees and a move to (0, 100) bring
    // it to (0, 110); another 90 degrees a second for 60 frames makes 180 in all and leaves it at
    // (-10, 100).
    mover->transform()->SetPosition({0, 100, 0});
    mover->transform()->SetEulerAngles({0, 0, 90});
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 110}), armCollider);
    body->SetAngularVelocity(90);
    Frames(60);
    Vec3 armPos = arm->transform()->position();
    EXPECT_NEAR(armPos.x, -10, 0.05f) << "the body's turn reaches the child through the write-back";
    EXPECT_NEAR(armPos.y, 100, 0.05f);
    EXPECT_EQ(Physics2D::OverlapPoint({-10, 100}), armCollider);
}

TEST_F(SimulationTest, RemovingTheBodyLeavesCollidersStaticInPlace) {
    GameObject* o = At("o", {5, 5});
    auto* c = o->AddComponent<CircleCollider2D>();
    auto* body = o->AddComponent<Rigidbody2D>();
    ASSERT_EQ(c->attachedRigidbody(), body);
    GameObject::Destroy(body);
    Frames(1);  // the body falls for this frame's step, then goes at the end of the frame
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_EQ(c->shapeCount(), 1);
    // Read after the frame, not assumed to be (5, 5): the body's last step has already moved the
    // object.
    Vec3 where = o->transform()->position();
    EXPECT_EQ(Physics2D::OverlapPoint(where.xy()), c);
    Frames(30);
    EXPECT_EQ(o->transform()->position(), where) << "static now: it does not fall";
}

TEST_F(SimulationTest, DrawnLineFlowReusesOneBody) {
    // As a finished stroke: stop simulating, reset the pose, set the outline, simulate again.
    auto tmpl = GameObject::CreateTemplate("line");
    auto* tb = tmpl->AddComponent<Rigidbody2D>();
    tb->SetBodyType(RigidbodyType2D::Kinematic);
    tmpl->AddComponent<PolygonCollider2D>();
    GameObject* line = GameObject::Instantiate(*tmpl);
    auto* body = line->GetComponent<Rigidbody2D>();
    auto* poly = line->GetComponent<PolygonCollider2D>();
    EXPECT_EQ(tb->IsAwake(), false) << "a template has no Box2D state";
    ASSERT_EQ(poly->attachedRigidbody(), body);

    body->SetSimulated(false);
    body->SetVelocity({0, 0});
    body->SetPosition({0, 0});
    body->SetRotation(0);
    line->transform()->SetPosition({0, 0, -1});
    // A thick stroke bent like a V: concave outline.
    poly->SetPathCount(1);
    poly->SetPath(0, {{0, 10}, {20, -10}, {40, 10}, {36, 12}, {20, -4}, {4, 12}});
    // The layer changes after the collider was made, and the query below filters on it, so the new
    // layer must have reached the fixtures by then.
    line->layer = LayerMask::NameToLayer("Colliders");
    EXPECT_EQ(Physics2D::OverlapPoint({20, -8}), nullptr) << "not simulated: not found";
    body->SetSimulated(true);
    ContactFilter2D lines;
    lines.SetLayerMask(LayerMask::GetMask({"Colliders"}));
    Collider2D* hit = nullptr;
    // At x = 20 the stroke fills y -10 to -4, so (20, -8) is in it while (20, 5) lies between the
    // two arms.
    EXPECT_EQ(Physics2D::OverlapPoint({20, -8}, lines, &hit, 1), 1);
    EXPECT_EQ(hit, poly);
    EXPECT_EQ(Physics2D::OverlapPoint({20, 5}, lines, &hit, 1), 0) << "inside the V's notch";
}

TEST_F(SimulationTest, CopiesGetTheirOwnFixtures) {
    CircleCollider2D* original = Circle({0, 0}, 2);
    GameObject* copy = GameObject::Instantiate(*original->gameObject());
    copy->transform()->SetPosition({50, 0, 0});
    // The copy begins on top of the original. The sync carries its move to the fixtures, and at 50
    // apart with radius 2, each query point has one possible answer.
    Physics2D::SyncTransforms();
    auto* copied = copy->GetComponent<CircleCollider2D>();
    EXPECT_EQ(copied->radius(), 2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), original);
    EXPECT_EQ(Physics2D::OverlapPoint({50, 0}), copied);
    EXPECT_GT(copied->creationOrder(), original->creationOrder());
}

TEST_F(SimulationTest, SceneFilesBuildPhysicsComponents) {
    // Registration comes before loading, as the scene file refers to component types by name.
    RegisterPhysicsComponents();
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Wall", "layer": "Colliders", "position": [100, 0, 0], "components": [
            {"type": "PolygonCollider2D", "paths": [[[0, 0], [10, 0], [10, 10], [0, 10]]]}]},
        {"name": "Fly", "layer": "Flies", "position": [0, 100, 0], "components": [
            {"type": "CircleCollider2D", "radius": 4, "offset": [1, 0], "isTrigger": true}]},
        {"name": "Crate", "components": [
            {"type": "BoxCollider2D", "size": [2, 3]},
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "simulated": false, "mass": 2}]},
        {"name": "Rail", "components": [{"type": "EdgeCollider2D", "points": [[0, -50], [10, -50]]}]}
    ]})");
    Scene* scene = SceneManager::CreateScene("level");
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadJson(doc, "level.json", *scene, &error)) << error;
    EXPECT_EQ(Physics2D::OverlapPoint({105, 5})->gameObject()->name, "Wall");
    // With its offset the circle is centred at (1, 100) and reaches x = 5; without it, it would
    // stop at 4 and miss this point. This overload takes no filter and finds the trigger, which a
    // default ContactFilter2D would leave out.
    Collider2D* fly = Physics2D::OverlapPoint({4.5f, 100});
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->isTrigger());
    auto* crate = GameObject::Find("Crate")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(crate->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FALSE(crate->simulated());
    EXPECT_EQ(crate->mass(), 2);
    EXPECT_EQ(GameObject::Find("Crate")->GetComponent<BoxCollider2D>()->size(), Vec2(2, 3));
    EXPECT_EQ(GameObject::Find("Rail")->GetComponent<EdgeCollider2D>()->points().size(), 2u);

    const nlohmann::json bad = nlohmann::json::parse(R"({"objects": [{"name": "W", "components": [
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [1, 1]], "paths": []}]}]})");
    // Giving points together with an empty paths is refused, and the error has to name both the
    // file and the field.
    EXPECT_FALSE(SceneLoader::LoadJson(bad, "bad.json", *SceneManager::CreateScene("bad"), &error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("paths"), std::string::npos) << error;

    // An outline past the cap would take minutes to cut into pieces: refused, naming the field.
    nlohmann::json huge = nlohmann::json::parse(R"({"objects": [{"name": "W", "components": [{"type": "PolygonCollider2D"}]}]})");
    nlohmann::json circle = nlohmann::json::array();
    // The loop includes kMaxFilePoints itself, giving 4097 points, one over the cap. Dividing by
    // 4097 spaces them evenly and ends one step short of the start, so no point repeats.
    for (int i = 0; i <= PolygonCollider2D::kMaxFilePoints; ++i)
        circle.push_back({100 * std::cos(6.2831853 * i / 4097), 100 * std::sin(6.2831853 * i / 4097)});
    huge["objects"][0]["components"][0]["points"] = circle;
    EXPECT_FALSE(SceneLoader::LoadJson(huge, "huge.json", *SceneManager::CreateScene("huge"), &error));
    EXPECT_NE(error.find("field \"points\": 4097 points, more than the 4096"), std::string::npos) << error;
}

} // namespace
