#include "native/JobPool.h"

#include <algorithm>
#include <chrono>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The jobs of one frame come with gaps of up to a millisecond or two between them (the search's ordered
// parts, the game's contacts between the solver's calls): a worker polls that long before it sleeps, so
// only a frame's first job pays for waking the workers (tens of microseconds on a busy machine).
constexpr auto IdlePoll = std::chrono::microseconds(2000);
constexpr uint32_t PausesPerClockLook = 256;
// A wait between regions is usually over in well under a microsecond; after some tens of microseconds
// the thread waited on has probably lost its core, which may then be next in this core's queue.
constexpr uint32_t SpinsBeforeYield = 2048;

} // namespace

JobPool::~JobPool() { Stop(); }

int32_t JobPool::DefaultThreads() {
    const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, MaxThreads);
}

int32_t JobPool::SetThreads(int32_t threads) {
    const int32_t wanted = threads <= 0 ? DefaultThreads() : std::min(threads, MaxThreads);
    if (wanted == _threads) return _threads;
    Stop();
    _threads = wanted;
    _workers.reserve(static_cast<size_t>(wanted - 1));
    // Workers count jobs from now: one opened before a worker first looks must not pass it by.
    const uint32_t now = _generation.load();
    for (int32_t i = 1; i < wanted; ++i) _workers.emplace_back([this, now] { Worker(now); });
    return _threads;
}

void JobPool::Stop() {
    if (_workers.empty()) return;
    _stopping.store(true);
    _generation.fetch_add(2);
    _generation.notify_all();
    for (std::thread& t : _workers) t.join();
    _workers.clear();
    _stopping.store(false);
    _threads = 1;
}

void JobPool::Relax(uint32_t& spins) {
    if (++spins < SpinsBeforeYield) {
#if defined(__SSE2__)
        _mm_pause();
#endif
        return;
    }
    spins = 0;
    std::this_thread::yield();
}

int32_t JobPool::PartsFor(int32_t count, int32_t grain) const {
    if (_threads <= 1) return 1;
    return std::clamp(count / std::max(grain, 1), 1, _threads * PartsPerThread);
}

void JobPool::Claim() {
    for (;;) {
        const int32_t part = _next.fetch_add(1, std::memory_order_relaxed);
        if (part >= _parts) return;
        _call(_context, part);
        _done.fetch_add(1, std::memory_order_release);
    }
}

void JobPool::Dispatch(int32_t parts, Call call, void* context) {
    if (parts <= 1 || _workers.empty()) {
        for (int32_t part = 0; part < parts; ++part) call(context, part);
        return;
    }
    _call = call;
    _context = context;
    _parts = parts;
    _next.store(0, std::memory_order_relaxed);
    _done.store(0, std::memory_order_relaxed);
    const uint32_t open = _generation.load(std::memory_order_relaxed) + 1;
    _generation.store(open); // publishes the description above
    _generation.notify_all();
    Claim();
    uint32_t spins = 0;
    while (_done.load(std::memory_order_acquire) < parts) Relax(spins);
    // Closed: a worker that wakes from here on leaves without reading the description, and the next job
    // may rewrite it once the workers still inside have left.
    _generation.store(open + 1);
    while (_inside.load() != 0) Relax(spins);
}

void JobPool::Worker(uint32_t seen) {
    for (;;) {
        uint32_t now = _generation.load(std::memory_order_acquire);
        const auto until = std::chrono::steady_clock::now() + IdlePoll;
        for (uint32_t spin = 1; now == seen; ++spin) {
#if defined(__SSE2__)
            _mm_pause();
#endif
            now = _generation.load(std::memory_order_acquire);
            if (spin % PausesPerClockLook == 0 && std::chrono::steady_clock::now() >= until) break;
        }
        if (now == seen) {
            _generation.wait(seen);
            continue;
        }
        seen = now;
        if (_stopping.load()) return;
        if ((now & 1u) == 0) continue; // woke after the job closed
        // Counted in before looking again: either the job is still open and the caller waits for this
        // thread to leave, or it has closed and the description is not touched.
        _inside.fetch_add(1);
        if (_generation.load() == now) Claim();
        _inside.fetch_sub(1);
    }
}

JobPool& SolverJobs() {
    static JobPool pool;
    return pool;
}
