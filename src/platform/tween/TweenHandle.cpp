/*
 * Turns each call on a handle into a change to the pooled slot it names. Every call resolves the
 * handle afresh, so a stale one changes nothing and queries answer false or 0. Setters return the
 * handle so that calls chain; the values they store take effect later, when the pool advances,
 * ends or lays out the tween.
 */
#include "platform/tween/TweenHandle.h"
#include "platform/runtime/Log.h"
#include "platform/tween/TweenPool.h"

// Settings change the tween itself; Pause, Play and Kill act on the outermost sequence, the only thing
// that drives a nested tween.

TweenHandle TweenHandle::SetDelay(float seconds) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshoot) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) {
        s->ease = ease;
        s->overshoot = overshoot;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) {
        // With 0 stored, RenderTweener would find the end already reached on its first frame
        // (local >= duration * 0); negative counts pass through as endless.
        s->loops = count == 0 ? 1 : count;
        if (type == LoopType::Yoyo && s->kind == TweenSlot::Kind::Sequence) {
            Log::Warning("tween sequence: yoyo loops are not supported for sequences; they restart");
            type = LoopType::Restart;
        }
        s->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) s->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::SetId(const void* id) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) s->id = id;
    return *this;
}

TweenHandle TweenHandle::SetLink(GameObject* object) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) s->link = object;
    return *this;
}

TweenHandle TweenHandle::OnComplete(TweenAction action) {
    if (TweenSlot* s = TweenPool::Get().Resolve(*this)) s->onComplete = std::move(action);
    return *this;
}

void TweenHandle::Pause() {
    TweenPool& pool = TweenPool::Get();
    // Advance tests paused on top-level slots only, so the flag would have no effect on a nested
    // one.
    if (pool.Resolve(*this)) pool.At(pool.Root(_index)).paused = true;
}

void TweenHandle::Play() {
    TweenPool& pool = TweenPool::Get();
    if (pool.Resolve(*this)) pool.At(pool.Root(_index)).paused = false;
}

void TweenHandle::Kill(bool complete) {
    TweenPool& pool = TweenPool::Get();
    // Root supplies the top-level slot that the pool's Kill requires. From a callback of the same
    // tree the root is busy, so its slots are freed only after the callback returns.
    if (pool.Resolve(*this)) pool.Kill(pool.Root(_index), complete);
}

bool TweenHandle::IsActive() const { return TweenPool::Get().Resolve(*this) != nullptr; }

bool TweenHandle::IsPlaying() const {
    TweenPool& pool = TweenPool::Get();
    return pool.Resolve(*this) && !pool.At(pool.Root(_index)).paused;
}

float TweenHandle::Duration() const {
    TweenSlot* s = TweenPool::Get().Resolve(*this);
    return s ? s->duration : 0.0f;
}
