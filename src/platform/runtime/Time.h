#pragma once
// The frame clock. App advances it once per frame; everything else only reads it.

struct Time {
    static inline float time = 0;          ///< game time at the start of this frame, seconds
    static inline double timeAsDouble = 0; ///< the same, without float drift (timed waits compare this)
    static inline float deltaTime = 0;     ///< duration of the last frame, seconds
    static inline int frameCount = 0;      ///< frames started since launch
    static inline float realtimeSinceStartup = 0;  ///< wall-clock seconds since launch
    static inline int targetFrameRate = 60;

    /// Starts a new frame lasting dt seconds.
    static void Advance(float dt, float realNow) {
        deltaTime = dt;
        timeAsDouble += dt;
        time = (float)timeAsDouble;
        ++frameCount;
        realtimeSinceStartup = realNow;
    }
    static void Reset() {
        time = 0;
        timeAsDouble = 0;
        deltaTime = 0;
        frameCount = 0;
        realtimeSinceStartup = 0;
        targetFrameRate = 60;
    }
};
