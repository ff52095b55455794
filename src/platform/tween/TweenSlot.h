#pragma once
#include <cstdint>
#include "platform/tween/Ease.h"
#include "platform/tween/SmallFunction.h"
#include "platform/tween/TweenHandle.h"

/// One entry of the tween pool. Plain storage for TweenPool; game code never sees it.
struct TweenSlot {
    enum class Kind : uint8_t { Tweener, Sequence, Callback };
    /// What a tweener writes. Euler rotations take the shorter way round on each axis.
    enum class Property : uint8_t {
        Position, LocalPosition, LocalScale, Euler, LocalEuler, Rotation, LocalRotation, Color, Alpha, FloatRef, Custom
    };
    enum class State : uint8_t { Free, Active, Dead };
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint32_t generation = 1;  // bumped when the slot dies; handles carry the value they were made with
    State state = State::Free;
    Kind kind = Kind::Tweener;
    Property property = Property::Custom;
    uint8_t dims = 0;         // floats used in from/to
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;

    bool fresh = false;        // created outside an advance: the first advance starts its clock without time
    bool started = false;      // delay over (this loop of the parent, for a child)
    bool fromCaptured = false; // start value read; loops replay the same one
    bool done = false;         // child: finished within the parent's current loop
    bool paused = false;
    bool unscaled = false;
    bool nested = false;       // inside a sequence; the outermost sequence drives it
    bool busy = false;         // being advanced or completed: a kill only marks it, the advancer frees it
    bool completeRequested = false;

    float overshoot = kBackOvershoot;
    float delay = 0;      // seconds
    float duration = 0;   // seconds of one loop; for a sequence, its laid-out length
    int loops = 1;        // < 0: forever
    int loopsDone = 0;    // sequences: loops completed
    double elapsed = 0;   // top level: seconds since the clock started, delay included
    double startInParent = 0;  // child: seconds from the parent's start
    double lastStart = 0;      // sequence: where Join places the next tween

    float from[4] = {};
    float to[4] = {};
    void* target = nullptr;   // Transform*, IColorTarget* or float*, by property
    const void* id = nullptr;
    GameObject* link = nullptr;

    uint32_t parent = kNone;
    uint32_t firstChild = kNone;   // children sorted by startInParent, ties in the order added
    uint32_t nextSibling = kNone;

    TweenAction onComplete;
    SmallFunction<void(float*)> getter;
    SmallFunction<void(const float*)> setter;
};
