#pragma once
#include <cstdint>
#include <vector>
#include "platform/runtime/Routine.h"

/// Runs every started routine. Routines resume in the order they were started; one started while others
/// are being resumed waits for the next pass.
class RoutineScheduler {
public:
    using Id = uint64_t;

    /// Takes the routine, runs it to its first wait and returns its id (0 when it finished at once).
    /// `owner` is whatever the routine belongs to (a component); StopAll(owner) ends its routines.
    static Id Start(Routine routine, const void* owner);
    static void Stop(Id id);
    static void StopAll(const void* owner);
    static bool IsRunning(Id id);
    static size_t Count();

    /// The frame loop's two resumption points.
    static void ResumeFrame();
    static void ResumeEndOfFrame();
    static bool InEndOfFrame() { return _inEndOfFrame; }
    /// Ends every routine (scene teardown, tests).
    static void Clear();

private:
    struct Entry {
        Id id;
        const void* owner;
        Routine::Handle root;
        bool stopped = false;
    };
    static void Resume(bool endOfFrame);
    static void Collect();
    static bool Ready(const Routine::Wait& w, bool endOfFrame);

    static inline std::vector<Entry> _entries;
    static inline Id _nextId = 1;
    static inline bool _inEndOfFrame = false;
    static inline int _resuming = 0;
};
