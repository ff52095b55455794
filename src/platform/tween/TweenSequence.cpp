/*
 * Builds a timeline by linking entries under the sequence's slot through TweenPool::AddChild. The
 * slot's duration serves as the append position, stretched by each entry that ends later;
 * lastStart is the Join position.
 */
#include "platform/tween/TweenSequence.h"
#include "platform/tween/TweenPool.h"

namespace {
// The new entry's place and, when it was taken, the sequence's Join point.
void Place(const TweenSequence& seq, const TweenHandle& tween, uint32_t seqIndex, uint32_t tweenIndex, double at) {
    TweenPool& pool = TweenPool::Get();
    // An index alone may name a reused slot, so both handles are checked first.
    if (!pool.Resolve(seq) || !pool.Resolve(tween)) return;
    if (pool.AddChild(seqIndex, tweenIndex, at)) pool.At(seqIndex).lastStart = at;
}
} // namespace

TweenSequence TweenSequence::Append(TweenHandle tween) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) Place(*this, tween, _index, tween._index, s->duration);
    return *this;
}

TweenSequence TweenSequence::Join(TweenHandle tween) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) Place(*this, tween, _index, tween._index, s->lastStart);
    return *this;
}

TweenSequence TweenSequence::Insert(float atSeconds, TweenHandle tween) {
    Place(*this, tween, _index, tween._index, atSeconds > 0 ? atSeconds : 0);
    return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) {
    // An interval is extra duration without a child slot: after 1 s of tweens, 0.5 makes the next
    // Append start at 1.5. AddChild is bypassed, so its not-yet-started check is repeated here.
    if (TweenSlot* s = TweenPool::Get().Resolve(*this); s && !s->started && s->elapsed == 0 && seconds > 0)
        s->duration += seconds;
    return *this;
}

TweenSequence TweenSequence::AppendCallback(TweenAction action) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) return InsertCallback(s->duration, std::move(action));
    return *this;
}

TweenSequence TweenSequence::InsertCallback(float atSeconds, TweenAction action) {
    TweenPool& pool = TweenPool::Get();
    if (!pool.Resolve(*this)) return *this;
    // Create queues the callback as a top-level tween; if AddChild refuses it, it must be killed
    // or the next advance would run it.
    uint32_t c = pool.Create(TweenSlot::Kind::Callback);
    pool.At(c).onComplete = std::move(action);
    // A callback does not move the Join point: Join still pairs with the last tween.
    if (!pool.AddChild(_index, c, atSeconds > 0 ? atSeconds : 0)) pool.Kill(c, false);
    return *this;
}
