/*
 * Turns each tween request into a filled slot in the shared TweenPool and hands back a handle to
 * it. The shortcuts pass through NewTweener, which stores the goal and duration, and then add the
 * target, the id that Kill looks for and, where there is one, the linked game object. Install
 * connects the pool to the app: a frame hook supplies the time steps, and a destroy listener kills
 * the tweens of an object that goes away.
 */
#include "platform/tween/Tween.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/IColorTarget.h"
#include "platform/tween/TweenPool.h"

namespace {
using Property = TweenSlot::Property;

float _lastRealtime = -1;  // real time at the previous frame's advance; < 0 before the first

TweenSlot& NewTweener(Property property, int dims, const float* end, float duration, uint32_t& index) {
    TweenPool& pool = TweenPool::Get();
    index = pool.Create(TweenSlot::Kind::Tweener);
    TweenSlot& s = pool.At(index);
    s.property = property;
    s.dims = (uint8_t)dims;
    // A negative or NaN duration fails the comparison and becomes 0.
    s.duration = duration > 0 ? duration : 0;
    for (int k = 0; k < dims; ++k) s.to[k] = end[k];
    return s;
}

TweenHandle TransformTween(Transform* t, Property property, int dims, const float* end, float duration) {
    // A null transform yields an empty handle and takes no slot.
    if (!t) return {};
    uint32_t i;
    TweenSlot& s = NewTweener(property, dims, end, duration, i);
    s.target = t;
    // The id lets Tween::Kill find this tween by its transform, while the link lets the destroy
    // listener find it by the game object.
    s.id = t;
    s.link = t->gameObject();
    return TweenPool::Get().HandleOf(i);
}

TweenHandle TransformTween(Transform* t, Property property, Vec3 v, float duration) {
    float e[3] = {v.x, v.y, v.z};
    return TransformTween(t, property, 3, e, duration);
}

TweenHandle TransformTween(Transform* t, Property property, Quat q, float duration) {
    float e[4] = {q.x, q.y, q.z, q.w};
    return TransformTween(t, property, 4, e, duration);
}

TweenHandle ColorTween(IColorTarget* target, Property property, int dims, const float* end, float duration) {
    if (!target) return {};
    uint32_t i;
    TweenSlot& s = NewTweener(property, dims, end, duration, i);
    s.target = target;
    s.id = target;
    // A colour target need not be a component. One that isn't gets no link here and relies on the
    // IColorTarget destructor to end its tweens.
    if (auto* component = dynamic_cast<Component*>(target)) s.link = component->gameObject();
    return TweenPool::Get().HandleOf(i);
}
} // namespace

void Tween::Init(int capacity) { TweenPool::Get().Reserve(capacity); }

void Tween::Install() {
    // Forgets the last reading, so the first frame after a new install doesn't count the time
    // since the previous run as one huge step.
    _lastRealtime = -1;
    App::Instance().AddHook(FramePhase::Tweens, [] {
        float now = Time::realtimeSinceStartup;
        // Real time is the difference between two readings: 2.00 then 2.02 gives 0.02. The first
        // frame has no earlier reading and borrows deltaTime.
        float unscaled = _lastRealtime < 0 ? Time::deltaTime : now - _lastRealtime;
        _lastRealtime = now;
        Advance(Time::deltaTime, unscaled);
    });
    GameObject::AddDestroyListener([](GameObject* o) { TweenPool::Get().KillMatching(o, false); });
}

void Tween::Advance(float dt, float unscaledDt) { TweenPool::Get().Advance(dt, unscaledDt); }
void Tween::Clear() { TweenPool::Get().Clear(); }
int Tween::ActiveCount() { return TweenPool::Get().liveCount(); }
int Tween::Capacity() { return TweenPool::Get().capacity(); }

TweenHandle Tween::MoveTo(Transform* t, Vec3 p, float d) { return TransformTween(t, Property::Position, p, d); }
TweenHandle Tween::LocalMoveTo(Transform* t, Vec3 p, float d) { return TransformTween(t, Property::LocalPosition, p, d); }
TweenHandle Tween::ScaleTo(Transform* t, Vec3 s, float d) { return TransformTween(t, Property::LocalScale, s, d); }
// Euler goals are stored as three angles and quaternion goals as four components; the property tag
// tells the two overloads apart.
TweenHandle Tween::RotateTo(Transform* t, Vec3 e, float d) { return TransformTween(t, Property::Euler, e, d); }
TweenHandle Tween::LocalRotateTo(Transform* t, Vec3 e, float d) { return TransformTween(t, Property::LocalEuler, e, d); }
TweenHandle Tween::RotateTo(Transform* t, Quat q, float d) { return TransformTween(t, Property::Rotation, q, d); }
TweenHandle Tween::LocalRotateTo(Transform* t, Quat q, float d) { return TransformTween(t, Property::LocalRotation, q, d); }

TweenHandle Tween::ColorTo(IColorTarget* target, ColorF c, float d) {
    float e[4] = {c.r, c.g, c.b, c.a};
    return ColorTween(target, Property::Color, 4, e, d);
}

TweenHandle Tween::FadeTo(IColorTarget* target, float alpha, float d) {
    // Passing the address of a parameter works because NewTweener copies the end values before
    // this call returns.
    return ColorTween(target, Property::Alpha, 1, &alpha, d);
}

TweenHandle Tween::To(float& value, float end, float d) {
    uint32_t i;
    TweenSlot& s = NewTweener(Property::FloatRef, 1, &end, d, i);
    s.target = &value;
    // The float's own address is the id, and no object is linked, so destroying the owner's game
    // object doesn't end this tween by itself.
    s.id = &value;
    return TweenPool::Get().HandleOf(i);
}

TweenHandle Tween::CustomTo(int dims, const float* end, float d, SmallFunction<void(float*)> getter,
                            SmallFunction<void(const float*)> setter) {
    uint32_t i;
    TweenSlot& s = NewTweener(Property::Custom, dims, end, d, i);
    // SmallFunction can only be moved, so the slot takes over both callables and whatever they
    // captured.
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    return TweenPool::Get().HandleOf(i);
}

TweenHandle Tween::DelayedCall(float seconds, TweenAction action) {
    TweenPool& pool = TweenPool::Get();
    uint32_t i = pool.Create(TweenSlot::Kind::Callback);
    TweenSlot& s = pool.At(i);
    // A delayed call is just a slot with a delay and a completion action; negative or NaN seconds
    // count as 0.
    s.delay = seconds > 0 ? seconds : 0;
    s.onComplete = std::move(action);
    return pool.HandleOf(i);
}

TweenSequence Tween::Sequence() {
    TweenPool& pool = TweenPool::Get();
    return TweenSequence(pool.HandleOf(pool.Create(TweenSlot::Kind::Sequence)));
}

// The key is a bare address. For colour tweens pass the IColorTarget pointer, because a pointer to
// the whole object can differ from it under multiple inheritance.
int Tween::Kill(const void* key, bool complete) { return TweenPool::Get().KillMatching(key, complete); }
