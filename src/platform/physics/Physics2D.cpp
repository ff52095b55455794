/*
 * Owns the single Box2D world and drives it for the enabled colliders and rigidbodies listed here.
 * A simulation pushes changed transforms into Box2D, steps the world, then lets the bodies write
 * their poses back. The overlap calls all end in Query, which gathers hits through a broadphase
 * callback into one shared scratch list, sorts them and copies out what fits. Queries do not sync
 * first, so a transform moved since the last sync is still found at its old place.
 */
#include "platform/physics/Physics2D.h"
#include <algorithm>
#include <cmath>
#include <box2d/box2d.h>
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

std::unique_ptr<b2World> Physics2D::_world;

void Physics2D::Install() {
    App::Instance().AddHook(FramePhase::Physics, [] { Simulate(Time::deltaTime); });
}

void Physics2D::Reset() {
    // Components drop their Box2D pointers before the world is deleted, as those pointers would
    // dangle afterwards.
    for (Collider2D* c : _colliders) c->Forget();
    for (Rigidbody2D* r : _bodies) r->Forget();
    _colliders.clear();
    _bodies.clear();
    _hits.clear();
    _world.reset();
    _gravity = {0, -9.81f};
    velocityIterations = 8;
    positionIterations = 3;
    queriesHitTriggers = true;
}

std::string Physics2D::EngineVersion() {
    const b2Version& v = b2_version;
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

b2World& Physics2D::world() {
    // Uses the stored gravity, so a value set before the world exists still takes effect.
    if (!_world) _world = std::make_unique<b2World>(b2Vec2(_gravity.x, _gravity.y));
    return *_world;
}

Vec2 Physics2D::gravity() { return _gravity; }

void Physics2D::SetGravity(Vec2 g) {
    _gravity = g;
    if (_world) _world->SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::Register(Collider2D* c) { _colliders.push_back(c); }
// std::erase keeps the order of the remaining entries, which the sync order relies on.
void Physics2D::Unregister(Collider2D* c) { std::erase(_colliders, c); }
void Physics2D::Register(Rigidbody2D* r) { _bodies.push_back(r); }
void Physics2D::Unregister(Rigidbody2D* r) { std::erase(_bodies, r); }

b2Transform Physics2D::PoseOf(const Transform* t) {
    Vec3 p = t->position();
    // The angle is the heading of the rotated x axis: a quarter turn about z maps it to (0,1,0),
    // and atan2(1,0) is 90 degrees.
    Vec3 right = t->rotation() * Vec3{1, 0, 0};
    return b2Transform(b2Vec2(p.x, p.y), b2Rot(std::atan2(right.y, right.x)));
}

bool Physics2D::SamePose(const b2Transform& a, const b2Transform& b) {
    // Relative to the coordinates' size: a round trip through the transform's quaternion and parent chain
    // leaves a few ulps.
    float scale = std::fmax(1.0f, std::fmax(std::fabs(a.p.x), std::fabs(a.p.y)));
    // At x = 1000 the position tolerance is 0.01, near the origin 0.00001. Comparing sine and
    // cosine rather than angles makes -180 and 180 degrees equal.
    return std::fabs(a.p.x - b.p.x) <= 1e-5f * scale && std::fabs(a.p.y - b.p.y) <= 1e-5f * scale &&
           std::fabs(a.q.s - b.q.s) <= 1e-6f && std::fabs(a.q.c - b.q.c) <= 1e-6f;
}

void Physics2D::SyncTransforms() {
    for (Collider2D* c : _colliders) c->SyncTransform();
    for (Rigidbody2D* r : _bodies) r->SyncTransform();
    // Flags are cleared only after both loops above: several components can share one transform,
    // and clearing early would hide the change from the later ones.
    for (Collider2D* c : _colliders) c->transform()->hasChanged = false;
    for (Rigidbody2D* r : _bodies) r->transform()->hasChanged = false;
}

void Physics2D::Simulate(float dt) {
    SyncTransforms();
    // With a zero dt the world stands still, but transform changes have still reached Box2D, so
    // queries stay current.
    if (dt > 0) world().Step(dt, velocityIterations, positionIterations);
    for (Rigidbody2D* r : _bodies) r->WriteBack();
}

namespace {

// Collects, without allocating, the colliders of the fixtures whose shapes meet the query circle (or contain
// the query point). A collider with several fixtures is reported once.
class OverlapCallback : public b2QueryCallback {
public:
    OverlapCallback(b2Vec2 c, float r, bool pointOnly, const ContactFilter2D& f, std::vector<Collider2D*>& hits)
        : _center(c), _radius(r), _pointOnly(pointOnly), _filter(f), _hits(hits) {}

    bool ReportFixture(b2Fixture* fixture) override {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        // Returning true tells Box2D to go on with the next fixture; false would end the query.
        if (!_filter.useTriggers && fixture->IsSensor()) return true;
        if (_filter.IsFilteringLayer(collider->gameObject()->layer)) return true;
        // Checked before the distance test, so further fixtures of a collider already hit cost no
        // geometry work.
        if (std::find(_hits.begin(), _hits.end(), collider) != _hits.end()) return true;
        // The comparison is strict: a shape exactly one radius away is not a hit, while one
        // containing the centre has distance 0 and is.
        bool hit = _pointOnly ? fixture->TestPoint(_center) : Collider2D::FixtureDistance(fixture, _center, nullptr) < _radius;
        if (hit) _hits.push_back(collider);
        return true;
    }

private:
    b2Vec2 _center;
    float _radius;
    bool _pointOnly;
    const ContactFilter2D& _filter;
    std::vector<Collider2D*>& _hits;
};

} // namespace

int Physics2D::Query(Vec2 point, float radius, const ContactFilter2D& filter, Collider2D** results, int capacity) {
    // A query never creates the world; without one there is nothing to find.
    if (!_world || capacity <= 0) return 0;
    _hits.clear();
    b2Vec2 c(point.x, point.y);
    bool pointOnly = radius <= 0;
    OverlapCallback callback(c, radius, pointOnly, filter, _hits);
    b2AABB box;
    float r = pointOnly ? 0 : radius;
    // The box only selects candidates, since its corners reach beyond the circle; the callback
    // makes the exact test.
    box.lowerBound = b2Vec2(c.x - r, c.y - r);
    box.upperBound = b2Vec2(c.x + r, c.y + r);
    _world->QueryAABB(&callback, box);
    // The broadphase reports in tree order, which depends on the history of moves: sort for determinism.
    std::sort(_hits.begin(), _hits.end(), [](const Collider2D* a, const Collider2D* b) { return a->creationOrder() < b->creationOrder(); });
    // Cutting to capacity after the sort means the earliest created colliders are the ones kept.
    int n = std::min((int)_hits.size(), capacity);
    std::copy_n(_hits.begin(), n, results);
    return n;
}

int Physics2D::OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter, Collider2D** results, int capacity) {
    // A zero radius still means a circle: keep it apart from the point query.
    return Query(point, std::fmax(radius, 1e-30f), filter, results, capacity);
}

// A mask of -1 has every bit set, so layers 0 to 31 all pass.
ContactFilter2D Physics2D::DefaultFilter(int layerMask) {
    ContactFilter2D f;
    f.useTriggers = queriesHitTriggers;
    f.SetLayerMask(layerMask);
    return f;
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
    Collider2D* hit = nullptr;
    // Capacity 1 yields the earliest created match; with no match, hit stays null.
    OverlapCircle(point, radius, DefaultFilter(layerMask), &hit, 1);
    return hit;
}

int Physics2D::OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results, int capacity) {
    return Query(point, 0, filter, results, capacity);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    Collider2D* hit = nullptr;
    OverlapPoint(point, DefaultFilter(layerMask), &hit, 1);
    return hit;
}
