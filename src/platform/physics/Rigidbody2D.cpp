/*
 * Keeps a Box2D body in step with this component's settings and its object's transform. The fields
 * hold the settings at all times, but the velocities only while there is no body: OnEnable builds
 * a body from them, and DestroyBody saves the velocities back. Setters store the value first and
 * then pass it to the body if one exists, so they work in both states. SyncTransform carries a
 * changed transform into the body and WriteBack carries the body's pose out. Angles are degrees in
 * the component and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"
#include <vector>
#include <box2d/box2d.h>
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {
b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}
} // namespace

// Velocities come through the accessors because the fields of a running body are out of date. The
// body pointer and registration flag keep their defaults, so two components never share a body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : ComponentOf<Rigidbody2D>(o), _bodyType(o._bodyType), _simulated(o._simulated), _mass(o._mass),
      _gravityScale(o._gravityScale), _drag(o._drag), _angularDrag(o._angularDrag), _freezeRotation(o._freezeRotation),
      _velocity(o.velocity()), _angularVelocity(o.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
    // Colliders are detached from the dying body but not attached anywhere else.
    if (_body) DestroyBody(false);
    if (_registered) Physics2D::Unregister(this);
}

void Rigidbody2D::ReadFields(FieldReader& reader) {
    reader.ReadEnum("bodyType", _bodyType,
                    {{"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic}, {"Static", RigidbodyType2D::Static}});
    reader.Read("simulated", _simulated);
    reader.Read("mass", _mass, 0.0f, 1e9f);
    reader.Read("gravityScale", _gravityScale);
    reader.Read("drag", _drag);
    reader.Read("angularDrag", _angularDrag);
    reader.Read("freezeRotation", _freezeRotation);
    reader.Read("velocity", _velocity);
    reader.Read("angularVelocity", _angularVelocity);
    // Written as a negated comparison so that NaN fails too; `_mass <= 0` would let it pass.
    if (!(_mass > 0)) reader.Fail("mass", "expected a mass above 0");
}

void Rigidbody2D::OnEnable() {
    Physics2D::Register(this);
    _registered = true;
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    // Passing true lets the colliders attach again without this body, so they can stay in the
    // world while it is disabled.
    DestroyBody(true);
    if (_registered) Physics2D::Unregister(this);
    _registered = false;
}

void Rigidbody2D::CreateBody() {
    b2BodyDef def;
    def.type = ToBox2D(_bodyType);
    b2Transform pose = Physics2D::PoseOf(transform());
    def.position = pose.p;
    def.angle = pose.q.GetAngle();
    def.linearVelocity = b2Vec2(_velocity.x, _velocity.y);
    def.angularVelocity = _angularVelocity * kDeg2Rad;
    def.linearDamping = _drag;
    def.angularDamping = _angularDrag;
    def.gravityScale = _gravityScale;
    def.fixedRotation = _freezeRotation;
    def.enabled = _simulated;
    // Leads from a b2Body back to its component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = Physics2D::world().CreateBody(&def);
    // Colliders that were on their own static body (enabled before this body existed) move onto it.
    std::vector<Collider2D*> mine;
    // Gathered first, so that Detach and Attach run after the loop over _colliders has ended.
    for (Collider2D* c : Physics2D::_colliders)
        if (c->FindRigidbody() == this) mine.push_back(c);
    for (Collider2D* c : mine) {
        c->Detach();
        c->Attach();
    }
    // Comes last because adding shapes can make Box2D recompute the mass from their densities.
    ApplyMass();
}

void Rigidbody2D::DestroyBody(bool reattachColliders) {
    if (!_body) return;
    // Must be read while the body lives; from then on velocity() and angularVelocity() return
    // these fields.
    _velocity = velocity();
    _angularVelocity = angularVelocity();
    std::vector<Collider2D*> mine;
    for (Collider2D* c : Physics2D::_colliders)
        if (c->_rigidbody == this) {
            // Destroying a b2Body frees its fixtures as well, so each collider has to let go of
            // its own first.
            c->Detach();
            mine.push_back(c);
        }
    Physics2D::world().DestroyBody(_body);
    // Cleared before the colliders attach again, so that nothing can reach the freed body through
    // this component.
    _body = nullptr;
    if (reattachColliders)
        for (Collider2D* c : mine) c->Attach();
}

void Rigidbody2D::ApplyMass() {
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes' own mass, centre and inertia, so repeated calls do not scale a
    // result that was already scaled.
    _body->ResetMassData();
    b2MassData data;
    _body->GetMassData(&data);
    // Shapes give the centre and the inertia's distribution; the mass is the component's setting.
    if (data.mass > 0) {
        // Has to precede the next assignment, since it divides by the shapes' mass. With shapes of
        // mass 4 and inertia 2 and a set mass of 1, the inertia becomes 0.5.
        data.I *= _mass / data.mass;
        data.mass = _mass;
    } else {
        data.mass = _mass;
    }
    _body->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    if (!_body) return;
    // SetType recomputes the mass from the shapes, so the configured mass is applied again
    // afterwards.
    _body->SetType(ToBox2D(type));
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    if (_body) _body->SetEnabled(simulated);
}

void Rigidbody2D::SetMass(float mass) {
    // Zero, negative and NaN masses are ignored and the old mass stays. A valid one is kept even
    // on a body that is not dynamic, for a later change of type.
    if (!(mass > 0)) return;
    _mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    _drag = drag;
    if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_body) _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (!_body) return;
    // Also makes Box2D recompute the mass data, which would lose the configured mass without
    // ApplyMass.
    _body->SetFixedRotation(freeze);
    ApplyMass();
}

// The body is the authority while it exists, because forces and contacts change its velocity
// without touching the field.
Vec2 Rigidbody2D::velocity() const {
    if (!_body) return _velocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    _velocity = v;
    if (_body) _body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const { return _body ? _body->GetAngularVelocity() * kRad2Deg : _angularVelocity; }

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    _angularVelocity = degPerSecond;
    if (_body) _body->SetAngularVelocity(degPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (!_body) return transform()->position().xy();
    b2Vec2 p = _body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    b2Transform pose = _body ? _body->GetTransform() : Physics2D::PoseOf(transform());
    return pose.q.GetAngle() * kRad2Deg;
}

// Moves both transform and body, so the two agree at once and SyncTransform finds nothing to do.
// Depth z and the body's angle are kept.
void Rigidbody2D::SetPosition(Vec2 p) {
    Vec3 current = transform()->position();
    transform()->SetPosition({p.x, p.y, current.z});
    if (_body) _body->SetTransform(b2Vec2(p.x, p.y), _body->GetAngle());
}

void Rigidbody2D::SetRotation(float degrees) {
    // Builds a pure z rotation, so a tilt about x or y is lost.
    transform()->SetRotation(Quat::Euler(0, 0, degrees));
    if (_body) _body->SetTransform(_body->GetPosition(), degrees * kDeg2Rad);
}

// Without a body the force is dropped, not stored for later. The `true` wakes a sleeping body.
void Rigidbody2D::AddForce(Vec2 force) {
    if (_body) _body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::SyncTransform() {
    if (!_body || !transform()->hasChanged) return;
    b2Transform pose = Physics2D::PoseOf(transform());
    // Skips the call when the poses already match, as they do after WriteBack.
    if (!Physics2D::SamePose(pose, _body->GetTransform())) _body->SetTransform(pose.p, pose.q.GetAngle());
}

void Rigidbody2D::WriteBack() {
    // Static, disabled and sleeping bodies are not moved by the step, so their transforms are left
    // alone.
    if (!_body || _body->GetType() == b2_staticBody || !_body->IsEnabled() || !_body->IsAwake()) return;
    const b2Transform& xf = _body->GetTransform();
    if (Physics2D::SamePose(xf, Physics2D::PoseOf(transform()))) return;
    Vec3 current = transform()->position();
    transform()->SetPosition({xf.p.x, xf.p.y, current.z});
    transform()->SetRotation(Quat::Euler(0, 0, xf.q.GetAngle() * kRad2Deg));
}
