/*
 * Links coroutines into parent and child chains and records what each one waits for. Awaiting a
 * Routine starts the child at once, and its end resumes the parent directly; other awaits only
 * store a Wait in the promise, which the scheduler polls.
 */
#include "platform/runtime/Routine.h"
#include <cstdlib>
#include <exception>
#include "platform/runtime/Log.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Time.h"

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // A finished child hands control straight back to its parent; a finished root stays suspended for the
    // scheduler to collect.
    Handle parent = h.promise().parent;
    // A root has nobody to continue, so control returns to whoever resumed it.
    if (!parent) return std::noop_coroutine();
    // The link must go before the frame does, or the scheduler would follow it to a destroyed
    // child.
    parent.promise().child = {};
    parent.promise().wait = {};
    h.destroy();
    return parent;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
    // No exception reaches an awaiting parent or the frame loop; it ends the process.
    std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = std::exchange(o._h, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    // Ownership leaves the Routine object, so its destructor no longer destroys the running frame.
    Handle child = Release();
    child.promise().parent = parent;
    parent.promise().child = child;
    parent.promise().wait = {};
    parent.promise().wait.kind = Wait::Kind::Child;
    return child;
}

void RoutineWait::await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }

static RoutineWait MakeWait(Routine::Wait::Kind kind) {
    RoutineWait w;
    w.wait.kind = kind;
    w.wait.frame = Time::frameCount;
    w.wait.duringEndOfFrame = RoutineScheduler::InEndOfFrame();
    return w;
}

RoutineWait NextFrame() { return MakeWait(Routine::Wait::Kind::NextFrame); }

RoutineWait Seconds(float seconds) {
    RoutineWait w = MakeWait(Routine::Wait::Kind::Seconds);
    // The deadline counts from this call, not from the later co_await.
    w.wait.until = Time::timeAsDouble + seconds;
    return w;
}

RoutineWait EndOfFrame() { return MakeWait(Routine::Wait::Kind::EndOfFrame); }

RoutineWait Until(std::function<bool()> predicate) {
    RoutineWait w = MakeWait(Routine::Wait::Kind::Until);
    w.wait.predicate = std::move(predicate);
    return w;
}

RoutineWait WaitFor(AsyncOperation op) {
    // The captured copy shares the operation's state and keeps it alive while waiting.
    return Until([op] { return op.isDone(); });
}
