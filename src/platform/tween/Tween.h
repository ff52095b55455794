#pragma once
#include <type_traits>
#include "platform/runtime/MathTypes.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SmallFunction.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSequence.h"

class GameObject;
class IColorTarget;
class Transform;

/// The tweening facility: animates a value from what it is when the tween starts (after its delay) to a
/// target over a duration in seconds, through an ease curve (Ease::OutQuad unless set), then runs its
/// completion action. Also delayed calls and sequences.
///
/// Time: tweens advance once per frame, after routines, by Time::deltaTime (unscaled tweens by real time),
/// in the order they were created. A tween's clock starts in the frame that creates it, so a 1 s delay
/// created on frame F ends on frame F + 60 at 60 frames per second, as a timed routine wait does. One made
/// inside a completion action waits for the next advance.
///
/// Lifetime: a tween whose linked object is destroyed is killed without running its completion action
/// (it would act on something that is gone); a sequence dies with any of its tweens' objects. Colour
/// targets kill their tweens when destroyed.
///
/// Memory: the pool has a fixed capacity (Init); creating, advancing, completing and killing allocate
/// nothing while callables fit in place (TweenAction). A full pool grows, with a warning in the log.
class Tween {
public:
    static constexpr int kDefaultCapacity = 2000;

    /// Room for `capacity` simultaneous tweens (a sequence counts once plus once per entry). Never shrinks.
    static void Init(int capacity = kDefaultCapacity);
    /// Hooks the per-frame advance into the app's tween phase and ends tweens of destroyed objects.
    /// Call once per app (again after App::Reset and SceneWorld::Reset).
    static void Install();
    /// One step: `dt` seconds of game time and `unscaledDt` of real time.
    static void Advance(float dt, float unscaledDt);
    static void Advance(float dt) { Advance(dt, dt); }
    /// Kills every tween without completing it.
    static void Clear();
    /// Slots in use (tweens, sequences and their entries).
    static int ActiveCount();
    static int Capacity();

    /// World position.
    static TweenHandle MoveTo(Transform* t, Vec3 position, float duration);
    static TweenHandle LocalMoveTo(Transform* t, Vec3 localPosition, float duration);
    static TweenHandle ScaleTo(Transform* t, Vec3 localScale, float duration);
    static TweenHandle ScaleTo(Transform* t, float uniformScale, float duration) {
        return ScaleTo(t, Vec3{uniformScale, uniformScale, uniformScale}, duration);
    }
    /// World Euler angles in degrees; each axis turns the shorter way round.
    static TweenHandle RotateTo(Transform* t, Vec3 eulerDegrees, float duration);
    static TweenHandle LocalRotateTo(Transform* t, Vec3 eulerDegrees, float duration);
    /// Spherical interpolation of the world / local rotation.
    static TweenHandle RotateTo(Transform* t, Quat rotation, float duration);
    static TweenHandle LocalRotateTo(Transform* t, Quat rotation, float duration);
    /// All four channels.
    static TweenHandle ColorTo(IColorTarget* target, ColorF color, float duration);
    /// Alpha only; the other channels keep whatever value they have at each step.
    static TweenHandle FadeTo(IColorTarget* target, float alpha, float duration);
    /// The float must outlive the tween (or kill it with Tween::Kill(&value)).
    static TweenHandle To(float& value, float end, float duration);
    /// Anything else: T is float, Vec2, Vec3 or ColorF; getter() -> T is read once at the start, setter(T)
    /// every step. Lambdas of up to 48 bytes of captures are stored in place.
    template <class T, class G, class S>
    static TweenHandle To(G getter, S setter, T end, float duration);
    /// Runs `action` after `seconds`; a 0 s call runs in the next advance.
    static TweenHandle DelayedCall(float seconds, TweenAction action);
    static TweenSequence Sequence();

    /// Kills every tween whose id or linked object is `key` (shortcut tweens use their target as id), and
    /// every sequence holding one. With complete, each first jumps to its end and runs its actions.
    static int Kill(const void* key, bool complete = false);

private:
    template <class T> static constexpr int DimsOf() {
        if constexpr (std::is_same_v<T, float>) return 1;
        else if constexpr (std::is_same_v<T, Vec2>) return 2;
        else if constexpr (std::is_same_v<T, Vec3>) return 3;
        else return 4;
    }
    template <class T> static void ToFloats(const T& v, float* f) {
        if constexpr (std::is_same_v<T, float>) f[0] = v;
        else if constexpr (std::is_same_v<T, Vec2>) f[0] = v.x, f[1] = v.y;
        else if constexpr (std::is_same_v<T, Vec3>) f[0] = v.x, f[1] = v.y, f[2] = v.z;
        else f[0] = v.r, f[1] = v.g, f[2] = v.b, f[3] = v.a;
    }
    template <class T> static T FromFloats(const float* f) {
        if constexpr (std::is_same_v<T, float>) return f[0];
        else if constexpr (std::is_same_v<T, Vec2>) return Vec2{f[0], f[1]};
        else if constexpr (std::is_same_v<T, Vec3>) return Vec3{f[0], f[1], f[2]};
        else return ColorF{f[0], f[1], f[2], f[3]};
    }
    static TweenHandle CustomTo(int dims, const float* end, float duration, SmallFunction<void(float*)> getter,
                                SmallFunction<void(const float*)> setter);
};

template <class T, class G, class S>
TweenHandle Tween::To(G getter, S setter, T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, ColorF>,
                  "Tween::To animates float, Vec2, Vec3 or ColorF");
    float e[4] = {};
    ToFloats(end, e);
    return CustomTo(
        DimsOf<T>(), e, duration, [getter = std::move(getter)](float* f) mutable { ToFloats<T>(getter(), f); },
        [setter = std::move(setter)](const float* f) mutable { setter(FromFloats<T>(f)); });
}
