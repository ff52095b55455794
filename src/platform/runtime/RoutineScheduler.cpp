/*
 * Keeps a list of root routines and resumes the innermost child of each once its wait is over, in
 * one pass for the frame and another at its end. Stopping only marks an entry; Collect destroys
 * the marked chains once no routine is being resumed, so a routine can stop itself or its owner
 * from inside a step.
 */
#include "platform/runtime/RoutineScheduler.h"
#include <algorithm>
#include "platform/runtime/Time.h"

namespace {
// Only the innermost child can be resumed; its ancestors are suspended waiting for it.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
void DestroyChain(Routine::Handle root) {
    // Children are owned by their parents' frames only through the promise link: destroy leaf first.
    std::vector<Routine::Handle> chain;
    for (Routine::Handle h = root; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}
} // namespace

RoutineScheduler::Id RoutineScheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    Id id = _nextId++;
    // Listed before the first step runs, so a StopAll for this owner made inside that step finds
    // it.
    _entries.push_back({id, owner, h});
    ++_resuming;
    h.resume();
    --_resuming;
    if (h.done()) {
        // Looked up again by id because the step may have started routines and reallocated the
        // list.
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it != _entries.end()) it->stopped = true;
        if (_resuming == 0) Collect();
        // A routine that ends in its first step also returns 0, like an empty one.
        return 0;
    }
    if (_resuming == 0) Collect();
    return id;
}

void RoutineScheduler::Stop(Id id) {
    for (Entry& e : _entries)
        if (e.id == id) e.stopped = true;
    if (_resuming == 0) Collect();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (Entry& e : _entries)
        if (e.owner == owner) e.stopped = true;
    if (_resuming == 0) Collect();
}

bool RoutineScheduler::IsRunning(Id id) {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == id && !e.stopped; });
}

size_t RoutineScheduler::Count() {
    return std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; });
}

bool RoutineScheduler::Ready(const Routine::Wait& w, bool endOfFrame) {
    using K = Routine::Wait::Kind;
    if (endOfFrame) {
        // A wait begun earlier in the frame ends in this frame's pass; one begun during the pass
        // on frame 7 ends on frame 8.
        return w.kind == K::EndOfFrame && (Time::frameCount > w.frame || !w.duringEndOfFrame);
    }
    switch (w.kind) {
    case K::NextFrame: return Time::frameCount > w.frame;
    // The small margin keeps rounding in the summed time from costing an extra frame.
    case K::Seconds: return Time::frameCount > w.frame && Time::timeAsDouble + 1e-9 >= w.until;
    // The frame test comes first, so the predicate is not called on the frame the wait began.
    case K::Until: return Time::frameCount > w.frame && w.predicate();
    default: return false;
    }
}

void RoutineScheduler::Resume(bool endOfFrame) {
    _inEndOfFrame = endOfFrame;
    ++_resuming;
    size_t n = _entries.size();  // routines started during this pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        if (_entries[i].stopped) continue;
        Routine::Handle leaf = Leaf(_entries[i].root);
        if (!Ready(leaf.promise().wait, endOfFrame)) continue;
        // Cleared before resuming, because the step stores its next wait here.
        leaf.promise().wait = {};
        leaf.resume();
        // The leaf may have finished and been destroyed by now, so only the root is examined,
        // through a fresh index.
        if (_entries[i].root.done()) _entries[i].stopped = true;
    }
    --_resuming;
    _inEndOfFrame = false;
    Collect();
}

void RoutineScheduler::Collect() {
    auto dead = std::stable_partition(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; });
    std::vector<Entry> gone(std::make_move_iterator(dead), std::make_move_iterator(_entries.end()));
    // Entries leave the list before their frames are destroyed, so destructors that call back into
    // the scheduler see a consistent list.
    _entries.erase(dead, _entries.end());
    for (Entry& e : gone) DestroyChain(e.root);
}

void RoutineScheduler::ResumeFrame() { Resume(false); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(true); }

void RoutineScheduler::Clear() {
    for (Entry& e : _entries) e.stopped = true;
    if (_resuming == 0) Collect();
}
