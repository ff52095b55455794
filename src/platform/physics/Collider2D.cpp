/*
 * Turns a collider's local shape into Box2D fixtures and answers distance, containment and bounds
 * questions from them. Enabling lists the collider with Physics2D and attaches it to a body,
 * either a rigidbody's or a static one it creates and owns. Building records the body pose,
 * relative pose and scale in use, then calls CreateShapes, whose Add* calls convert points to body
 * space. SyncTransform later compares the transform with those records and rebuilds when they
 * differ, so geometry queries follow a moved transform only after a sync.
 */
#include "platform/physics/Collider2D.h"
#include <utility>
#include <cmath>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

Collider2D::Collider2D() : _order(++_nextOrder) {}

// Takes a fresh order number and leaves body, fixtures and registration at their defaults, so two
// colliders never own the same fixtures.
Collider2D::Collider2D(const Collider2D& o) : Component(o), _isTrigger(o._isTrigger), _offset(o._offset), _order(++_nextOrder) {}

// Covers destruction while still enabled. After Forget both conditions are false and Box2D is not
// touched.
Collider2D::~Collider2D() {
    if (_body) Detach();
    if (_registered) Physics2D::Unregister(this);
}

// The sensor flag can change on live fixtures, so no rebuild is needed, unlike for the offset.
void Collider2D::SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    for (b2Fixture* f : _fixtures) f->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    _offset = offset;
    ShapeChanged();
}

void Collider2D::ReadFields(FieldReader& reader) {
    reader.Read("isTrigger", _isTrigger);
    reader.Read("offset", _offset);
}

void Collider2D::OnEnable() {
    Physics2D::Register(this);
    _registered = true;
    Attach();
}

void Collider2D::OnDisable() {
    Detach();
    if (_registered) Physics2D::Unregister(this);
    _registered = false;
}

// Starts at the collider's own object and walks up. A rigidbody that is inactive or has no body
// yet is passed over and the search goes on to the parents.
Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (Rigidbody2D* r : t->gameObject()->GetComponents<Rigidbody2D>())
            if (r->_body && r->isActiveAndEnabled()) return r;
    return nullptr;
}

void Collider2D::Attach() {
    _rigidbody = FindRigidbody();
    if (_rigidbody) {
        _body = _rigidbody->_body;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        // The owned body starts at the collider's own pose, so the relative pose is the identity
        // and only scale remains in the shape points.
        b2Transform pose = Physics2D::PoseOf(transform());
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        _body = Physics2D::world().CreateBody(&def);
        _ownsBody = true;
    }
    BuildFixtures();
}

void Collider2D::Detach() {
    if (!_body) return;
    // Fixtures go first, while _body and _rigidbody are still set: DestroyFixtures needs the body
    // to remove them and the rigidbody to refresh its mass.
    DestroyFixtures();
    if (_ownsBody) Physics2D::world().DestroyBody(_body);
    _body = nullptr;
    _ownsBody = false;
    _rigidbody = nullptr;
}

// Clearing _registered as well keeps a later OnDisable or destructor from unregistering a collider
// that Physics2D::Reset has already dropped.
void Collider2D::Forget() {
    _body = nullptr;
    _ownsBody = false;
    _rigidbody = nullptr;
    _registered = false;
    _fixtures.clear();
}

void Collider2D::BuildFixtures() {
    const Transform* bodyTransform = _rigidbody ? _rigidbody->transform() : transform();
    // Must be set before CreateShapes, because ToBody reads it for each point.
    _bodyFrame = Physics2D::PoseOf(bodyTransform);
    // b2MulT applies the inverse of the first pose: an unrotated body at (2,0) and a collider at
    // (5,1) give a relative position of (3,1).
    _builtRelative = b2MulT(_bodyFrame, Physics2D::PoseOf(transform()));
    _builtScale = transform()->lossyScale();
    CreateShapes();
    if (_rigidbody) _rigidbody->ApplyMass();
}

void Collider2D::DestroyFixtures() {
    for (b2Fixture* f : _fixtures) _body->DestroyFixture(f);
    _fixtures.clear();
    if (_rigidbody) _rigidbody->ApplyMass();
}

void Collider2D::ShapeChanged() {
    // An unattached collider has nothing to rebuild; the new setting is used when it next
    // attaches.
    if (!_body) return;
    DestroyFixtures();
    BuildFixtures();
}

// Leaves hasChanged set, since other components on the same object may still need it;
// Physics2D::SyncTransforms clears it after all have run.
void Collider2D::SyncTransform() {
    if (!_body || !transform()->hasChanged) return;
    const Transform* bodyTransform = _rigidbody ? _rigidbody->transform() : transform();
    b2Transform pose = Physics2D::PoseOf(bodyTransform);
    // Only an owned static body is moved here. Its relative pose stays the identity, so a plain
    // move needs no new fixtures.
    if (_ownsBody && !Physics2D::SamePose(pose, _body->GetTransform())) _body->SetTransform(pose.p, pose.q.GetAngle());
    b2Transform relative = b2MulT(pose, Physics2D::PoseOf(transform()));
    Vec3 scale = transform()->lossyScale();
    // A collider on a child of its body, or a rescaled one, has new body-local shape points.
    if (!(scale == _builtScale) || !Physics2D::SamePose(relative, _builtRelative)) {
        DestroyFixtures();
        BuildFixtures();
    }
}

// The offset is added before the transform, so it is rotated and scaled with the shape: offset
// (1,0) under scale 2 shifts it 2 world units.
b2Vec2 Collider2D::ToBody(Vec2 local) const {
    Vec3 world = transform()->TransformPoint(Vec3(local + _offset));
    return b2MulT(_bodyFrame, b2Vec2(world.x, world.y));
}

b2Fixture* Collider2D::AddFixture(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    // Density only spreads the rigidbody's mass over its shapes; friction and bounce as an engine's default material.
    def.density = 1;
    def.friction = 0.4f;
    def.restitution = 0;
    def.isSensor = _isTrigger;
    // Lets a query get from a fixture back to its collider; OverlapCallback casts this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D clones the shape, so callers may pass one that lives on their stack.
    b2Fixture* f = _body->CreateFixture(&def);
    _fixtures.push_back(f);
    return f;
}

void Collider2D::AddPolygon(const Vec2* points, int count) {
    // The upper bound also keeps the fixed arrays below from overflowing.
    if (count < 3 || count > b2_maxPolygonVertices) return;
    // Box2D welds points closer than half a linear slop and turns what is left, if degenerate, into a unit box:
    // keep such slivers out instead.
    b2Vec2 kept[b2_maxPolygonVertices];
    int n = 0;
    // Half a slop, squared, to compare with squared distances.
    const float weld = 0.25f * b2_linearSlop * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        b2Vec2 p = ToBody(points[i]);
        bool unique = true;
        for (int k = 0; k < n && unique; ++k) unique = b2DistanceSquared(p, kept[k]) >= weld;
        if (unique) kept[n++] = p;
    }
    if (n < 3) return;
    // The hull, dropping every point within a linear slop of the line its neighbours make. Box2D's own hull
    // runs past its vertex limit on nearly collinear points (the border of a straight drawn stroke gives
    // them); handed a strictly convex outline it has nothing left to decide.
    // At most eight points: an insertion sort, which also keeps GCC from warning about std::sort's
    // sixteen-element threshold on this small array.
    auto before = [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && before(kept[j], kept[j - 1]); --j) std::swap(kept[j], kept[j - 1]);
    // The cross product divided by |b - o| is the distance of a from the line o-b; multiplying the
    // slop by the length instead avoids the division. With a slop of 0.005, o (0,0), a (1,-0.001),
    // b (2,0) give 0.002 against 0.01, so a is dropped.
    auto bendsLeft = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return b2Cross(a - o, b - o) > b2_linearSlop * (b - o).Length();
    };
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    int m = 0;
    // Pass 0 walks left to right and builds the lower chain, pass 1 walks back and builds the
    // upper one, giving a counter-clockwise outline. The unit square comes out as (0,0), (1,0),
    // (1,1), (0,1).
    for (int pass = 0; pass < 2; ++pass) {
        // Pops stop at this index, so the second pass cannot remove points of the first chain.
        const int start = m;
        for (int j = 0; j < n; ++j) {
            const b2Vec2& p = kept[pass == 0 ? j : n - 1 - j];
            while (m - start >= 2 && !bendsLeft(hull[m - 2], hull[m - 1], p)) --m;
            hull[m++] = p;
        }
        --m;  // the chain's last point starts the other chain
    }
    // Points all on one line leave just the two ends, which make no polygon.
    if (m < 3) return;
    b2PolygonShape shape;
    shape.Set(hull, m);
    AddFixture(shape);
}

void Collider2D::AddCircle(Vec2 center, float radius) {
    Vec3 s = transform()->lossyScale();
    // Absolute values keep a mirrored object's radius positive: radius 0.5 under scale (2,-3)
    // gives 1.5.
    float r = radius * std::fmax(std::fabs(s.x), std::fabs(s.y));
    if (!(r > 0)) return;
    b2CircleShape shape;
    shape.m_p = ToBody(center);
    shape.m_radius = r;
    AddFixture(shape);
}

void Collider2D::AddEdge(Vec2 a, Vec2 b) {
    b2Vec2 pa = ToBody(a), pb = ToBody(b);
    // Segments no longer than the slop are left out of the chain.
    if (b2DistanceSquared(pa, pb) <= b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided(pa, pb);
    AddFixture(shape);
}

float Collider2D::FixtureDistance(const b2Fixture* fixture, b2Vec2 point, b2Vec2* closest) {
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    // Inside points are settled here; b2Distance below then measures from outside. An edge's
    // TestPoint is false, so edges always go on to it.
    if (shape->TestPoint(xf, point)) {
        if (closest) *closest = point;
        return 0;
    }
    b2DistanceInput input;
    input.proxyA.m_buffer[0] = point;
    input.proxyA.m_vertices = input.proxyA.m_buffer;
    input.proxyA.m_count = 1;
    input.proxyA.m_radius = 0;
    input.proxyB.Set(shape, 0);
    // Polygons and edges carry a thin collision skin; distances are to the true outline.
    if (shape->GetType() != b2Shape::e_circle) input.proxyB.m_radius = 0;
    input.transformA.SetIdentity();
    input.transformB = xf;
    // Makes the result subtract the circle's radius: a point 5 from the centre of a circle of
    // radius 2 gives 3, with the closest point on the rim.
    input.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess; zero means there is none.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (closest) *closest = output.pointB;
    return output.distance;
}

Vec2 Collider2D::ClosestPoint(Vec2 point) const {
    b2Vec2 p(point.x, point.y), best = p;
    float bestDistance = b2_maxFloat;
    for (const b2Fixture* f : _fixtures) {
        b2Vec2 c;
        float d = FixtureDistance(f, p, &c);
        // The strict comparison keeps the earlier fixture on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
            if (d == 0) break;
        }
    }
    return {best.x, best.y};
}

float Collider2D::Distance(Vec2 point) const {
    b2Vec2 p(point.x, point.y);
    float best = b2_maxFloat;
    for (const b2Fixture* f : _fixtures) best = std::fmin(best, FixtureDistance(f, p, nullptr));
    return best;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    b2Vec2 p(point.x, point.y);
    for (const b2Fixture* f : _fixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

Bounds Collider2D::bounds() const {
    Vec3 origin = gameObject() ? transform()->position() : Vec3{};
    if (_fixtures.empty()) return Bounds{origin, {}};
    b2AABB box;
    // Child index 0 is enough, because polygons, circles and two-sided edges each have a single
    // child.
    _fixtures[0]->GetShape()->ComputeAABB(&box, _body->GetTransform(), 0);
    for (size_t i = 1; i < _fixtures.size(); ++i) {
        b2AABB other;
        _fixtures[i]->GetShape()->ComputeAABB(&other, _body->GetTransform(), 0);
        box.Combine(other);
    }
    b2Vec2 c = box.GetCenter(), e = box.GetExtents();
    // The physics is flat, so z is the object's own and the depth is zero.
    return Bounds{{c.x, c.y, origin.z}, {e.x, e.y, 0}};
}
