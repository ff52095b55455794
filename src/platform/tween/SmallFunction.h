#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class Signature, size_t Capacity = 48>
class SmallFunction;

/// A move-only callable that keeps callables of up to `Capacity` bytes inside itself, so storing a lambda
/// that captures a few pointers (or a std::function) never touches the heap. Larger callables still work:
/// they are moved to the heap once, when stored, and never again while they run.
template <class R, class... Args, size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    SmallFunction(F&& f) {
        Assign(std::forward<F>(f));
    }
    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    R operator()(Args... args) const { return _ops->invoke(const_cast<void*>(Storage()), std::forward<Args>(args)...); }

    void Reset() {
        if (_ops) _ops->destroy(Storage());
        _ops = nullptr;
    }
    /// True when the callable lives inside this object (no heap block behind it).
    bool IsInline() const { return _ops && _ops->isInline; }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to);  // to is raw storage; from is left destroyed
        void (*destroy)(void*);
        bool isInline;
    };

    template <class F>
    static constexpr bool kFitsInline = sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<F>;

    template <class F>
    static const Ops* InlineOps() {
        static const Ops ops{
            [](void* p, Args&&... a) -> R { return (*static_cast<F*>(p))(std::forward<Args>(a)...); },
            [](void* from, void* to) {
                ::new (to) F(std::move(*static_cast<F*>(from)));
                static_cast<F*>(from)->~F();
            },
            [](void* p) { static_cast<F*>(p)->~F(); },
            true};
        return &ops;
    }
    template <class F>
    static const Ops* HeapOps() {
        static const Ops ops{
            [](void* p, Args&&... a) -> R { return (**static_cast<F**>(p))(std::forward<Args>(a)...); },
            [](void* from, void* to) { *static_cast<F**>(to) = *static_cast<F**>(from); },
            [](void* p) { delete *static_cast<F**>(p); },
            false};
        return &ops;
    }

    template <class F>
    void Assign(F&& f) {
        using D = std::decay_t<F>;
        // An empty std::function or a null function pointer stays empty, so callers can test it.
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        if constexpr (kFitsInline<D>) {
            ::new (Storage()) D(std::forward<F>(f));
            _ops = InlineOps<D>();
        } else {
            *static_cast<D**>(Storage()) = new D(std::forward<F>(f));
            _ops = HeapOps<D>();
        }
    }
    void MoveFrom(SmallFunction& o) {
        if (!o._ops) return;
        o._ops->move(o.Storage(), Storage());
        _ops = o._ops;
        o._ops = nullptr;
    }
    void* Storage() { return _buffer; }
    const void* Storage() const { return _buffer; }

    alignas(std::max_align_t) unsigned char _buffer[Capacity];
    const Ops* _ops = nullptr;
};
