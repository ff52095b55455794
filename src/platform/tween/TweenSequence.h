#pragma once
#include "platform/tween/TweenHandle.h"

/// A timeline of tweens, intervals and callbacks, played as one tween. Times are seconds from the start of
/// the sequence (after its own delay). Tweens must be added before the sequence first advances, and each
/// tween's own delay counts as part of its place on the timeline. A tween in a sequence reads its start value
/// when the timeline reaches it, so consecutive steps on one property chain naturally.
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;

    /// After everything laid out so far.
    TweenSequence Append(TweenHandle tween);
    /// At the same time as the last tween appended, joined or inserted.
    TweenSequence Join(TweenHandle tween);
    TweenSequence Insert(float atSeconds, TweenHandle tween);
    TweenSequence AppendInterval(float seconds);
    TweenSequence AppendCallback(TweenAction action);
    TweenSequence InsertCallback(float atSeconds, TweenAction action);

private:
    friend class Tween;
    explicit TweenSequence(TweenHandle h) : TweenHandle(h) {}
};
