#include "platform/tween/TweenPool.h"
#include <algorithm>
#include <cmath>
#include "platform/runtime/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/IColorTarget.h"

namespace {
using Kind = TweenSlot::Kind;
using Property = TweenSlot::Property;
using State = TweenSlot::State;
constexpr uint32_t kNone = TweenSlot::kNone;
constexpr int kDefaultCapacity = 2000;

// Times within a microsecond count as reached, so a 0.5 s tween on the 1/60 s clock ends on its 30th
// frame whatever float rounding of the frame time and the duration does.
constexpr double kTimeEpsilon = 1e-6;

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    else if (d <= -180) d += 360;
    return d;
}

Transform* AsTransform(TweenSlot& s) { return static_cast<Transform*>(s.target); }
IColorTarget* AsColor(TweenSlot& s) { return static_cast<IColorTarget*>(s.target); }
} // namespace

TweenPool& TweenPool::Get() {
    // Never destroyed: colour targets may kill their tweens from destructors that run at exit.
    static TweenPool* pool = new TweenPool();
    return *pool;
}

void TweenPool::Reserve(int capacity) {
    uint32_t old = (uint32_t)this->capacity();
    while (this->capacity() < capacity) _blocks.push_back(std::make_unique<TweenSlot[]>(kBlockSize));
    uint32_t now = (uint32_t)this->capacity();
    if (now == old) return;
    // Room for every live tween plus as many created and ended within one advance.
    _order.reserve(2 * (size_t)now);
    _free.reserve(now);
    std::vector<uint32_t> fresh;
    for (uint32_t i = now; i-- > old;) fresh.push_back(i);
    _free.insert(_free.begin(), fresh.begin(), fresh.end());
}

void TweenPool::Grow() {
    if (_blocks.empty()) {
        Reserve(kDefaultCapacity);
        return;
    }
    int old = capacity();
    Reserve(old * 2);
    Log::Warning("tween pool full with {} tweens; grown to {} (raise Tween::Init's capacity)", old, capacity());
}

uint32_t TweenPool::Create(Kind kind) {
    if (_free.empty()) Grow();
    uint32_t i = _free.back();
    _free.pop_back();
    TweenSlot& s = At(i);
    uint32_t generation = s.generation;
    s = TweenSlot{};
    s.generation = generation;
    s.state = State::Active;
    s.kind = kind;
    // Made during an advance (a completion action), it is skipped by that advance and counts time from the
    // next; made between advances, the next advance starts it without time. Either way its clock starts in
    // the frame that created it, like a timed routine wait.
    s.fresh = !_advancing;
    _order.push_back({i, generation});
    ++_live;
    return i;
}

TweenSlot* TweenPool::Resolve(const TweenHandle& h) {
    if (h._index >= (uint32_t)capacity()) return nullptr;
    TweenSlot& s = At(h._index);
    return s.generation == h._generation && s.state == State::Active ? &s : nullptr;
}

uint32_t TweenPool::Root(uint32_t i) {
    while (At(i).parent != kNone) i = At(i).parent;
    return i;
}

// ---- advancing ----

void TweenPool::Advance(float dt, float unscaledDt) {
    if (_advancing) {
        Log::Error("Tween::Advance called from inside a tween callback; ignored");
        return;
    }
    _advancing = true;
    ++_walking;
    size_t n = _order.size();
    for (size_t k = 0; k < n; ++k) {
        Entry e = _order[k];
        TweenSlot& s = At(e.index);
        if (s.generation != e.generation || s.state != State::Active || s.nested) {
            _needsCompact = true;
            continue;
        }
        if (s.paused) continue;
        if (s.fresh) s.fresh = false;
        else s.elapsed += s.unscaled ? unscaledDt : dt;
        s.busy = true;
        bool done = Render(e.index, s.elapsed, e.index);
        if (s.state == State::Active && !done && s.completeRequested) done = Render(e.index, EndTime(s), e.index);
        if (s.state == State::Dead) {
            s.busy = false;
            ReleaseTree(e.index);
        } else if (done) {
            Finish(e.index);
        } else {
            s.busy = false;
            continue;
        }
        _needsCompact = true;
    }
    _advancing = false;
    --_walking;
    Compact();
}

// t: seconds since the slot's clock started, its delay included. True once the slot has reached its end.
bool TweenPool::Render(uint32_t i, double t, uint32_t root) {
    TweenSlot& s = At(i);
    if (t + kTimeEpsilon < s.delay) return false;
    if (!s.started) {
        s.started = true;
        if (s.kind == Kind::Tweener && !s.fromCaptured) {
            Capture(s);
            s.fromCaptured = true;
        }
    }
    // Frame times rarely sum to a start exactly; the frame that reaches it shows the start value.
    double local = t - s.delay < kTimeEpsilon ? 0.0 : t - s.delay;
    switch (s.kind) {
    case Kind::Callback: return true;
    case Kind::Tweener: return RenderTweener(s, local);
    case Kind::Sequence: return RenderSequence(i, local, root);
    }
    return true;
}

bool TweenPool::RenderTweener(TweenSlot& s, double local) {
    double d = s.duration;
    if (d <= 0 || (s.loops >= 0 && local + kTimeEpsilon >= d * s.loops)) {
        // The end is written exactly, not through the ease, so no rounding is left behind.
        bool endsAtStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
        Write(s, endsAtStart ? s.from : s.to);
        return true;
    }
    double loops = local / d;
    double loop = std::floor(loops);
    float t = (float)(loops - loop);
    if (s.loopType == LoopType::Yoyo && ((int64_t)loop & 1)) t = 1 - t;
    Apply(s, EvaluateEase(s.ease, t, s.overshoot));
    return false;
}

bool TweenPool::RenderSequence(uint32_t i, double local, uint32_t root) {
    TweenSlot& s = At(i);
    double d = s.duration;
    for (;;) {
        double loopStart = s.loopsDone * d;
        bool reachedEnd = local + kTimeEpsilon >= loopStart + d;
        RenderChildren(i, reachedEnd ? d : local - loopStart, root);
        if (At(root).state == State::Dead || !reachedEnd) return false;
        if (s.loops >= 0 && s.loopsDone + 1 >= s.loops) return true;
        // An empty timeline cannot loop forever inside one advance.
        if (d <= kTimeEpsilon) return true;
        ++s.loopsDone;
        ResetChildren(i);
    }
}

void TweenPool::RenderChildren(uint32_t i, double pos, uint32_t root) {
    for (uint32_t c = At(i).firstChild; c != kNone; c = At(c).nextSibling) {
        TweenSlot& cs = At(c);
        if (cs.done) continue;
        if (cs.startInParent > pos + kTimeEpsilon) break;  // children are sorted by start
        if (Render(c, pos - cs.startInParent, root)) {
            cs.done = true;
            // Runs in place: the root is busy, so even a kill from inside leaves this slot allocated.
            if (cs.onComplete) cs.onComplete();
        }
        if (At(root).state == State::Dead) return;
    }
}

void TweenPool::ResetChildren(uint32_t i) {
    for (uint32_t c = At(i).firstChild; c != kNone; c = At(c).nextSibling) {
        TweenSlot& cs = At(c);
        cs.started = false;
        cs.done = false;
        cs.loopsDone = 0;
        if (cs.kind == Kind::Sequence) ResetChildren(c);
    }
}

void TweenPool::Capture(TweenSlot& s) {
    float* f = s.from;
    auto put3 = [f](Vec3 v) { f[0] = v.x, f[1] = v.y, f[2] = v.z; };
    auto put4 = [f](float a, float b, float c, float d) { f[0] = a, f[1] = b, f[2] = c, f[3] = d; };
    switch (s.property) {
    case Property::Position: put3(AsTransform(s)->position()); break;
    case Property::LocalPosition: put3(AsTransform(s)->localPosition()); break;
    case Property::LocalScale: put3(AsTransform(s)->localScale()); break;
    case Property::Euler:
    case Property::LocalEuler:
        put3(s.property == Property::Euler ? AsTransform(s)->eulerAngles() : AsTransform(s)->localEulerAngles());
        for (int k = 0; k < 3; ++k) s.to[k] = f[k] + WrapDegrees(s.to[k] - f[k]);
        break;
    case Property::Rotation:
    case Property::LocalRotation: {
        Quat q = s.property == Property::Rotation ? AsTransform(s)->rotation() : AsTransform(s)->localRotation();
        put4(q.x, q.y, q.z, q.w);
        break;
    }
    case Property::Color: {
        ColorF c = AsColor(s)->GetColor();
        put4(c.r, c.g, c.b, c.a);
        break;
    }
    case Property::Alpha: f[0] = AsColor(s)->GetColor().a; break;
    case Property::FloatRef: f[0] = *static_cast<float*>(s.target); break;
    case Property::Custom: s.getter(f); break;
    }
}

void TweenPool::Apply(TweenSlot& s, float eased) {
    float v[4];
    if (s.property == Property::Rotation || s.property == Property::LocalRotation) {
        Quat q = Quat::Slerp({s.from[0], s.from[1], s.from[2], s.from[3]}, {s.to[0], s.to[1], s.to[2], s.to[3]}, eased);
        v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
    } else {
        for (int k = 0; k < s.dims; ++k) v[k] = s.from[k] + (s.to[k] - s.from[k]) * eased;
    }
    Write(s, v);
}

void TweenPool::Write(TweenSlot& s, const float* v) {
    switch (s.property) {
    case Property::Position: AsTransform(s)->SetPosition({v[0], v[1], v[2]}); break;
    case Property::LocalPosition: AsTransform(s)->SetLocalPosition({v[0], v[1], v[2]}); break;
    case Property::LocalScale: AsTransform(s)->SetLocalScale({v[0], v[1], v[2]}); break;
    case Property::Euler: AsTransform(s)->SetEulerAngles({v[0], v[1], v[2]}); break;
    case Property::LocalEuler: AsTransform(s)->SetLocalEulerAngles({v[0], v[1], v[2]}); break;
    case Property::Rotation: AsTransform(s)->SetRotation({v[0], v[1], v[2], v[3]}); break;
    case Property::LocalRotation: AsTransform(s)->SetLocalRotation({v[0], v[1], v[2], v[3]}); break;
    case Property::Color: AsColor(s)->SetColor({v[0], v[1], v[2], v[3]}); break;
    case Property::Alpha: {
        // Only alpha is animated: the colour's other channels stay whatever they are now.
        ColorF c = AsColor(s)->GetColor();
        c.a = v[0];
        AsColor(s)->SetColor(c);
        break;
    }
    case Property::FloatRef: *static_cast<float*>(s.target) = v[0]; break;
    case Property::Custom: s.setter(v); break;
    }
}

// ---- ending ----

double TweenPool::EndTime(TweenSlot& s) {
    if (s.loops < 0) {
        // Completing an endless tween ends it at the end of the loop it is in.
        if (s.kind == Kind::Sequence) s.loops = s.loopsDone + 1;
        else {
            double local = std::max(0.0, s.elapsed - s.delay);
            s.loops = s.duration > 0 ? (int)std::floor(local / s.duration + kTimeEpsilon) + 1 : 1;
        }
    }
    return s.delay + (double)s.duration * std::max(1, s.loops);
}

void TweenPool::MarkDead(TweenSlot& s) {
    s.state = State::Dead;
    ++s.generation;
}

void TweenPool::Finish(uint32_t i) {
    TweenSlot& s = At(i);
    s.busy = true;
    MarkDead(s);  // stale for the action: killing itself from its own completion does nothing
    if (s.onComplete) s.onComplete();
    s.busy = false;
    ReleaseTree(i);
}

void TweenPool::Kill(uint32_t i, bool complete) {
    TweenSlot& s = At(i);
    if (s.state != State::Active) return;
    if (!complete) {
        MarkDead(s);
        if (!s.busy) ReleaseTree(i);
        return;
    }
    if (s.busy) {
        // Being advanced right now (the kill comes from one of its own callbacks): the advance finishes it.
        s.completeRequested = true;
        return;
    }
    s.busy = true;
    bool done = Render(i, EndTime(s), i);
    s.busy = false;
    if (s.state == State::Dead || !done) {
        MarkDead(s);
        ReleaseTree(i);
        return;
    }
    Finish(i);
}

bool TweenPool::Matches(uint32_t i, const void* key) {
    TweenSlot& s = At(i);
    if (s.id == key || s.link == key) return true;
    for (uint32_t c = s.firstChild; c != kNone; c = At(c).nextSibling)
        if (Matches(c, key)) return true;
    return false;
}

int TweenPool::KillMatching(const void* key, bool complete) {
    if (!key || _live == 0) return 0;
    int killed = 0;
    // By index: completions may create tweens and grow the list.
    ++_walking;
    size_t n = _order.size();
    for (size_t k = 0; k < n; ++k) {
        Entry e = _order[k];
        TweenSlot& s = At(e.index);
        if (s.generation != e.generation || s.state != State::Active || s.nested) continue;
        if (!Matches(e.index, key)) continue;
        Kill(e.index, complete);
        ++killed;
    }
    --_walking;
    _needsCompact = true;
    Compact();
    return killed;
}

void TweenPool::Clear() {
    ++_walking;
    for (size_t k = 0; k < _order.size(); ++k) {
        Entry e = _order[k];
        TweenSlot& s = At(e.index);
        if (s.generation == e.generation && s.state == State::Active && !s.nested) Kill(e.index, false);
    }
    --_walking;
    _needsCompact = true;
    Compact();
}

void TweenPool::ReleaseTree(uint32_t i) {
    TweenSlot& s = At(i);
    for (uint32_t c = s.firstChild; c != kNone;) {
        uint32_t next = At(c).nextSibling;
        ReleaseTree(c);
        c = next;
    }
    if (s.state == State::Active) ++s.generation;
    s.state = State::Free;
    --_live;
    s.onComplete.Reset();
    s.getter.Reset();
    s.setter.Reset();
    _free.push_back(i);
}

void TweenPool::Compact() {
    // Only when no loop over the list is in progress further up the stack (a kill from a completion).
    if (!_needsCompact || _walking > 0) return;
    _needsCompact = false;
    auto stale = [this](const Entry& e) {
        TweenSlot& s = At(e.index);
        return s.generation != e.generation || s.state != State::Active || s.nested;
    };
    _order.erase(std::remove_if(_order.begin(), _order.end(), stale), _order.end());
}

// ---- sequences ----

bool TweenPool::AddChild(uint32_t seq, uint32_t child, double at) {
    TweenSlot& q = At(seq);
    TweenSlot& c = At(child);
    if (q.started || q.elapsed > 0) {
        Log::Error("tween sequence: cannot add to a sequence that has started; ignored");
        return false;
    }
    if (c.nested || c.started || c.elapsed > 0) {
        Log::Error("tween sequence: the tween is already running or in a sequence; ignored");
        return false;
    }
    for (uint32_t p = seq; p != kNone; p = At(p).parent) {
        if (p == child) {
            Log::Error("tween sequence: cannot add a sequence to itself; ignored");
            return false;
        }
    }
    if (c.loops < 0) {
        Log::Warning("tween sequence: an endless tween inside a sequence plays once");
        c.loops = 1;
    }
    c.nested = true;
    c.parent = seq;
    c.startInParent = at;
    _needsCompact = true;
    // Sorted by start; equal starts keep the order they were added in.
    uint32_t* link = &q.firstChild;
    while (*link != kNone && At(*link).startInParent <= at) link = &At(*link).nextSibling;
    c.nextSibling = *link;
    *link = child;
    double span = c.delay + (double)c.duration * std::max(1, c.loops);
    q.duration = (float)std::max<double>(q.duration, at + span);
    return true;
}
