#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/tween/TweenSlot.h"

/// The bookkeeping behind Tween: a pool of slots allocated in fixed blocks (so a slot never moves, even
/// while its own callback runs and creates more tweens), a free list, and the creation-ordered list of
/// top-level tweens that Advance walks. After Reserve, creating, advancing, completing and killing tweens
/// allocate nothing, as long as callables fit in place (see TweenAction).
class TweenPool {
public:
    static TweenPool& Get();

    /// Makes room for `capacity` live slots (a sequence uses one slot itself and one per entry).
    void Reserve(int capacity);
    int capacity() const { return (int)(_blocks.size() * kBlockSize); }
    int liveCount() const { return _live; }

    /// A fresh active slot, queued behind every existing top-level tween.
    uint32_t Create(TweenSlot::Kind kind);
    TweenSlot& At(uint32_t i) { return _blocks[i / kBlockSize][i % kBlockSize]; }
    /// The slot a handle names, or null when the handle is stale.
    TweenSlot* Resolve(const TweenHandle& h);
    TweenHandle HandleOf(uint32_t i) { return {i, At(i).generation}; }
    /// The outermost sequence holding slot i (i itself at the top level).
    uint32_t Root(uint32_t i);

    void Advance(float dt, float unscaledDt);
    /// i must be a top-level slot.
    void Kill(uint32_t i, bool complete);
    /// Kills every top-level tween whose id or link is `key`, or that holds such a tween. Returns how many.
    int KillMatching(const void* key, bool complete);
    void Clear();

    /// Places `child` on sequence `seq` at `at` seconds; false (with a log line) when that cannot be done.
    bool AddChild(uint32_t seq, uint32_t child, double at);

private:
    static constexpr uint32_t kBlockSize = 256;
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };

    bool Render(uint32_t i, double t, uint32_t root);
    bool RenderTweener(TweenSlot& s, double local);
    bool RenderSequence(uint32_t i, double local, uint32_t root);
    void RenderChildren(uint32_t i, double pos, uint32_t root);
    void ResetChildren(uint32_t i);
    void Capture(TweenSlot& s);
    void Apply(TweenSlot& s, float eased);
    void Write(TweenSlot& s, const float* v);
    double EndTime(TweenSlot& s);
    bool Matches(uint32_t i, const void* key);
    void MarkDead(TweenSlot& s);
    void Finish(uint32_t i);
    void ReleaseTree(uint32_t i);
    void Grow();
    void Compact();

    std::vector<std::unique_ptr<TweenSlot[]>> _blocks;
    std::vector<uint32_t> _free;  // popped from the back: lowest indices first after Reserve
    std::vector<Entry> _order;    // top-level tweens in creation order; stale entries dropped by Compact
    int _live = 0;
    bool _advancing = false;
    int _walking = 0;  // loops over _order in progress (Advance, KillMatching, Clear), nested through callbacks
    bool _needsCompact = false;
};
