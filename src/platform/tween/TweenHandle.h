#pragma once
#include <cstdint>
#include "platform/tween/Ease.h"
#include "platform/tween/SmallFunction.h"

class GameObject;

/// What a tween or sequence runs when it reaches its end. Lambdas of up to 48 bytes of captures are stored
/// in place; bigger ones are moved to the heap once, when the tween is set up.
using TweenAction = SmallFunction<void()>;

enum class LoopType {
    Restart,  ///< every loop runs from the start value to the end value
    Yoyo,     ///< odd loops run back from the end value to the start value (single tweens only)
};

/// A reference to a running tween, delayed call or sequence. It is a plain value (slot index and
/// generation): when the tween ends or is killed the handle goes stale and every call on it does nothing.
/// Set a tween up (delay, ease, loops, completion) right after creating it; a sequence lays its tweens out
/// when they are appended. Calls on a tween inside a sequence act on the outermost sequence.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Seconds of waiting before the tween starts and reads its start value.
    TweenHandle SetDelay(float seconds);
    /// `overshoot` is read by the back curves only.
    TweenHandle SetEase(Ease ease, float overshoot = kBackOvershoot);
    /// count < 0 loops forever; 0 and 1 both mean a single run.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart);
    /// Unscaled tweens advance by real time instead of game time.
    TweenHandle SetUnscaled(bool unscaled = true);
    /// An id for Tween::Kill(id). Shortcut tweens start with their target (transform, colour target, float) as id.
    TweenHandle SetId(const void* id);
    /// The tween is killed, without its completion, when this object is destroyed. Transform tweens are
    /// linked to their object from the start; colour tweens to the object of a component target.
    TweenHandle SetLink(GameObject* object);
    TweenHandle OnComplete(TweenAction action);

    void Pause();
    void Play();
    /// Ends the tween now. With complete, it first jumps to its end and runs its completion action(s).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    /// Neither finished nor killed.
    bool IsActive() const;
    /// Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    /// Seconds of one loop without the delay (for a sequence, its laid-out length); 0 when not active.
    float Duration() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenPool;
    friend class TweenSequence;
    TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;  // slot generations start at 1, so a default handle is always stale
};
