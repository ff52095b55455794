#pragma once
#include <vector>
#include "../EngineTest.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/runtime/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"

/// A headless engine with the physics step installed and a loaded, empty scene to build in.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Layers of the kind a game names, for the layer filters and scene files.
        LayerMask::Define(8, "Colliders");
        LayerMask::Define(9, "Flies");
        LayerMask::Define(10, "Coins");
        Physics2D::Reset();
        Physics2D::Install();
        SceneManager::CreateScene("physics");
    }
    void TearDown() override {
        SceneManager::Reset();
        Physics2D::Reset();
        EngineTest::TearDown();
    }

    static GameObject* At(const char* name, Vec2 p, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->layer = layer;
        o->transform()->SetPosition({p.x, p.y, 0});
        return o;
    }
    static CircleCollider2D* Circle(Vec2 p, float r, bool trigger = false, int layer = 0) {
        auto* c = At("circle", p, layer)->AddComponent<CircleCollider2D>();
        c->SetRadius(r);
        c->SetIsTrigger(trigger);
        return c;
    }
    static BoxCollider2D* Box(Vec2 p, Vec2 size) {
        auto* b = At("box", p)->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        return b;
    }
    static PolygonCollider2D* Polygon(Vec2 p, std::vector<Vec2> outline) {
        auto* c = At("polygon", p)->AddComponent<PolygonCollider2D>();
        c->SetPoints(std::move(outline));
        return c;
    }
    /// An L-shaped wall 100 wide and 100 tall, 20 thick: concave, so it needs more than one fixture.
    static std::vector<Vec2> Ell() { return {{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}}; }
};
