#pragma once
// A fixed pool of threads that share the solver's passes. The caller's thread always takes part, so a
// pool of one thread has no pool threads at all and every job is a plain loop on the caller's thread.
//
// A job is `parts` numbered pieces of work, claimed one at a time by whichever thread is free; the
// caller returns when all are done. Jobs never allocate. The passes cut their work into pieces whose
// results do not depend on which thread runs them or in what order, so the bits never depend on the
// thread count.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class JobPool {
public:
    static constexpr int32_t MaxThreads = 8;
    // A few ranges per thread even out threads that start late or lose their core for a moment.
    static constexpr int32_t PartsPerThread = 3;

    JobPool() = default;
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;
    ~JobPool();

    // One core is left to the rest of the game: the machine's cores minus one, 1 .. MaxThreads.
    static int32_t DefaultThreads();

    // Threads that share a job, the caller's included: 1 .. MaxThreads, <= 0 for the default. The pool
    // threads are started once for a count and stopped when it changes. Not from inside a job.
    int32_t SetThreads(int32_t threads);
    int32_t Threads() const { return _threads; }

    // Calls work(part) for every part in 0 .. parts-1 and returns when all have returned. With one
    // thread, or one part, they run in order on the caller's thread.
    template <typename Work> void Run(int32_t parts, Work& work) {
        Dispatch(parts, [](void* context, int32_t part) { (*static_cast<Work*>(context))(part); }, &work);
    }

    // Calls work(begin, end) over [0, count) cut into contiguous ranges of at least `grain` items (fewer
    // ranges than that make the cost of waking the threads worth it: a short pass runs on the caller).
    template <typename Work> void For(int32_t count, int32_t grain, Work&& work) {
        const int32_t parts = PartsFor(count, grain);
        if (parts <= 1) {
            if (count > 0) work(0, count);
            return;
        }
        auto part = [&](int32_t p) {
            work(static_cast<int32_t>(static_cast<int64_t>(count) * p / parts),
                 static_cast<int32_t>(static_cast<int64_t>(count) * (p + 1) / parts));
        };
        Run(parts, part);
    }

    // Pause inside a spin-wait; after many, give the core away (the machine may have fewer free cores
    // than the pool has threads).
    static void Relax(uint32_t& spins);

    // How many ranges For cuts `count` items into: 1 .. Threads() * PartsPerThread.
    int32_t PartsFor(int32_t count, int32_t grain) const;

private:
    using Call = void (*)(void* context, int32_t part);

    void Dispatch(int32_t parts, Call call, void* context);
    void Claim();
    void Worker(uint32_t seen);
    void Stop();

    int32_t _threads = 1;
    std::vector<std::thread> _workers;
    // Odd while a job is open, even between jobs; every change wakes the workers.
    std::atomic<uint32_t> _generation{0};
    std::atomic<bool> _stopping{false};
    // Pool threads that are between joining a job and leaving it; a job's description is not changed
    // until none is left.
    std::atomic<int32_t> _inside{0};
    alignas(64) std::atomic<int32_t> _next{0};
    alignas(64) std::atomic<int32_t> _done{0};
    Call _call = nullptr;
    void* _context = nullptr;
    int32_t _parts = 0;
};

// The module's pool, shared by every pass of the solver, the ground field and the shape space.
JobPool& SolverJobs();
