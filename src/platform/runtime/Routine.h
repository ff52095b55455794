#pragma once
// Stepwise routines: C++20 coroutines resumed by the frame loop. A routine ends each step with
// `co_await NextFrame()`, `Seconds(s)`, `EndOfFrame()`, `Until(pred)`, another Routine, or an AsyncOperation.

#include <coroutine>
#include <functional>
#include <utility>
#include "platform/runtime/AsyncOperation.h"

class Routine {
public:
    struct Wait {
        enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until, Child };
        Kind kind = Kind::None;
        int frame = 0;          ///< frame on which the wait began
        double until = 0;       ///< game time, seconds
        bool duringEndOfFrame = false;
        std::function<bool()> predicate;
    };

    struct promise_type {
        Wait wait;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over (to the scheduler or an awaiting parent).
    Handle Release() { return std::exchange(_h, {}); }
    bool valid() const { return (bool)_h; }

    // Awaiting a routine runs it at once as a child; the parent resumes when the child ends.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle _h;
};

/// Sets the awaiting routine's wait; the scheduler resumes it when the wait is over.
struct RoutineWait {
    Routine::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resume on the next frame.
RoutineWait NextFrame();
/// Resume on the first frame whose game time is at least `seconds` later (never the same frame).
RoutineWait Seconds(float seconds);
/// Resume after this frame has been rendered.
RoutineWait EndOfFrame();
/// Resume on the first later frame on which `predicate` holds.
RoutineWait Until(std::function<bool()> predicate);
/// Resume on the first later frame on which the operation is done.
RoutineWait WaitFor(AsyncOperation op);

inline RoutineWait operator co_await(AsyncOperation op) { return WaitFor(std::move(op)); }
