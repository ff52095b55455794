/* FluidPlugin.h - the liquid's native module: flat C interface and the records it shares by address.
 *
 * The fluid manager owns every array below, keeps it at a fixed address and lends it to these calls;
 * the module updates the records in place and never allocates after FluidInit. Layouts are a binding
 * format (little-endian, 4-byte aligned, no padding): the manager, the solver and the renderers all read
 * the same bytes. Positions are world units, velocities world units per second, times seconds. Nothing
 * here validates its arguments: counts must stay within the capacity given to FluidInit. */
#ifndef POURLINE_NATIVE_FLUID_PLUGIN_H
#define POURLINE_NATIVE_FLUID_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define FLUID_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define FLUID_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#if defined(_WIN32)
#define FLUID_API __declspec(dllexport)
#elif defined(__GNUC__)
#define FLUID_API __attribute__((visibility("default")))
#else
#define FLUID_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Two floats, layout-compatible with the engine's Vec2 (named apart so both headers can meet). */
typedef struct FluidVec2 {
    float x;
    float y;
} FluidVec2;
FLUID_STATIC_ASSERT(sizeof(FluidVec2) == 8, "FluidVec2 is two packed floats");

/* In a pair: unit vector first -> second particle and q = distance / h (Q left as it was).
 * In a particle: density-relaxation scratch describing it as a neighbour of the particle being relaxed. */
typedef struct fgCachedValues {
    float rNx;
    float rNy;
    float q; /* distance / h */
    float Q; /* 1 - q */
} fgCachedValues;
FLUID_STATIC_ASSERT(sizeof(fgCachedValues) == 16, "fgCachedValues layout is shared with the game");
FLUID_STATIC_ASSERT(offsetof(fgCachedValues, rNx) == 0, "fgCachedValues.rNx offset");
FLUID_STATIC_ASSERT(offsetof(fgCachedValues, rNy) == 4, "fgCachedValues.rNy offset");
FLUID_STATIC_ASSERT(offsetof(fgCachedValues, q) == 8, "fgCachedValues.q offset");
FLUID_STATIC_ASSERT(offsetof(fgCachedValues, Q) == 12, "fgCachedValues.Q offset");

typedef struct FluidParticle {
    FluidVec2 pos;
    FluidVec2 velocity;
    FluidVec2 prevPos;  /* position before the last prediction; velocity is rebuilt from pos - prevPos */
    FluidVec2 force;    /* acceleration for the next step only; the solver clears it */
    uint16_t index;     /* must equal the particle's slot: the solver finds its neighbour list through it */
    uint16_t color;     /* colour id into the manager's table; never read by the solver */
    int32_t freezed;    /* > 0: parked far away by the next step */
    fgCachedValues cachedValues;
    int32_t neighboursCount; /* list length after the last neighbour search (renderers read it) */
} FluidParticle;
FLUID_STATIC_ASSERT(sizeof(FluidParticle) == 60, "FluidParticle layout is shared with the game");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, pos) == 0, "FluidParticle.pos offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, velocity) == 8, "FluidParticle.velocity offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, prevPos) == 16, "FluidParticle.prevPos offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, force) == 24, "FluidParticle.force offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, index) == 32, "FluidParticle.index offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, color) == 34, "FluidParticle.color offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, freezed) == 36, "FluidParticle.freezed offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, cachedValues) == 40, "FluidParticle.cachedValues offset");
FLUID_STATIC_ASSERT(offsetof(FluidParticle, neighboursCount) == 56, "FluidParticle.neighboursCount offset");

typedef struct FluidPair {
    uint16_t i1;                 /* slot nearer the sort reference point */
    uint16_t i2;
    fgCachedValues cachedValues; /* unit vector i1 -> i2, q = distance / h */
} FluidPair;
FLUID_STATIC_ASSERT(sizeof(FluidPair) == 20, "FluidPair layout is shared with the game");
FLUID_STATIC_ASSERT(offsetof(FluidPair, i1) == 0, "FluidPair.i1 offset");
FLUID_STATIC_ASSERT(offsetof(FluidPair, i2) == 2, "FluidPair.i2 offset");
FLUID_STATIC_ASSERT(offsetof(FluidPair, cachedValues) == 4, "FluidPair.cachedValues offset");

typedef struct FluidSpring {
    float restLen; /* world units */
    uint16_t i1;
    uint16_t i2;
} FluidSpring;
FLUID_STATIC_ASSERT(sizeof(FluidSpring) == 8, "FluidSpring layout is shared with the game");
FLUID_STATIC_ASSERT(offsetof(FluidSpring, restLen) == 0, "FluidSpring.restLen offset");
FLUID_STATIC_ASSERT(offsetof(FluidSpring, i1) == 4, "FluidSpring.i1 offset");
FLUID_STATIC_ASSERT(offsetof(FluidSpring, i2) == 6, "FluidSpring.i2 offset");

typedef struct FluidSimulationPars {
    int32_t capacity;      /* maximum particle count; sizes every array */
    float h;               /* interaction radius, world units */
    float maxDisplacement; /* a pair whose viscosity impulse exceeds this (world units / s) gets none */
    float viscocityA;      /* linear viscosity */
    float viscocityB;      /* quadratic viscosity */
    float k;               /* pressure stiffness */
    float knear;           /* near-pressure stiffness */
    float restDensity;
    float yieldRatio;      /* carried, unused */
    float plasticity;      /* carried, unused */
    float kspring;         /* carried, unused (springs use springK) */
    float r;               /* particle radius against rigid shapes and the ground, world units */
    float velocityLimit;   /* speed cap after external acceleration, world units / s */
    float impossibleV;     /* carried, unused */
    FluidVec2 gravity;     /* world units / s^2 */
    float springK;         /* spring stiffness */
} FluidSimulationPars;
FLUID_STATIC_ASSERT(sizeof(FluidSimulationPars) == 68, "FluidSimulationPars layout is shared with the game");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, capacity) == 0, "FluidSimulationPars.capacity offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, h) == 4, "FluidSimulationPars.h offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, maxDisplacement) == 8, "FluidSimulationPars.maxDisplacement offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, viscocityA) == 12, "FluidSimulationPars.viscocityA offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, viscocityB) == 16, "FluidSimulationPars.viscocityB offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, k) == 20, "FluidSimulationPars.k offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, knear) == 24, "FluidSimulationPars.knear offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, restDensity) == 28, "FluidSimulationPars.restDensity offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, yieldRatio) == 32, "FluidSimulationPars.yieldRatio offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, plasticity) == 36, "FluidSimulationPars.plasticity offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, kspring) == 40, "FluidSimulationPars.kspring offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, r) == 44, "FluidSimulationPars.r offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, velocityLimit) == 48, "FluidSimulationPars.velocityLimit offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, impossibleV) == 52, "FluidSimulationPars.impossibleV offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, gravity) == 56, "FluidSimulationPars.gravity offset");
FLUID_STATIC_ASSERT(offsetof(FluidSimulationPars, springK) == 64, "FluidSimulationPars.springK offset");

/* Receives debug text: pointer to `size` bytes, not NUL-terminated. */
typedef void (*FluidDebugCallback)(const char* request, int32_t size);

/* (Re)creates the neighbour index for max(maxParticlesCount, 1) slots; h is read from pars (world units). */
FLUID_API void FluidInit(int32_t maxParticlesCount, FluidSimulationPars* pars);
/* Finds every pair closer than pars->h (world units), writes at most maxPairs of them; returns the count. */
FLUID_API int32_t FluidUpdateNeighbours(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                                        int32_t maxPairs, FluidSimulationPars* pars);
/* Parking, viscosity, gravity and speed cap, prediction, springs, density relaxation over dt (seconds). */
FLUID_API void FluidStepBeforeCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                                         FluidSpring* springs, int32_t springsCount, float dt);
/* Ground contact at groundCollisionsRotation (radians), then velocities rebuilt over dt (seconds). */
FLUID_API void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                                        float dt, float groundCollisionsRotation);
/* One frame of dt seconds as two half steps with one neighbour search, ground (radians) and shape-space
 * contacts, no springs; returns the pair count. */
FLUID_API int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                                           int32_t maxPairs, FluidSimulationPars* pars, float dt,
                                           float groundCollisionsRotation);
/* Stores the debug-text callback, replacing any earlier one (null clears it). */
FLUID_API void RegisterDebugCallback(FluidDebugCallback cb);
/* Threads the passes share, the caller's included: 1 .. 8, or <= 0 for the machine's cores minus one
 * (1 until first called). Returns the count now in effect. The results are the same bits at any count. */
FLUID_API int32_t FluidSetThreadCount(int32_t threads);

/* The solver's passes, as FluidReadPassSeconds counts them. FLUID_PASS_FORCES is parking, gravity and the
 * speed cap, prediction and springs; FLUID_PASS_SHAPES the shape-space contacts of a full step. */
enum {
    FLUID_PASS_SEARCH,
    FLUID_PASS_VISCOSITY,
    FLUID_PASS_FORCES,
    FLUID_PASS_RELAXATION,
    FLUID_PASS_GROUND,
    FLUID_PASS_SHAPES,
    FLUID_PASS_VELOCITIES,
    FLUID_PASS_COUNT
};
/* Starts (on != 0, clearing the totals) or stops timing each pass by the wall clock; off at first. */
FLUID_API void FluidTimePasses(int32_t on);
/* Seconds of wall time each pass took while timed, into seconds[0 .. min(count, FLUID_PASS_COUNT) - 1]. */
FLUID_API void FluidReadPassSeconds(double* seconds, int32_t count);

/* ---- rigid-shape space and ground field: declared below ---- */

/* Opaque handles of the shape space; valid until the next RecreateShapeSpace. */
typedef struct ShapeSpaceBody ShapeSpaceBody;
typedef struct ShapeSpaceShape ShapeSpaceShape;

/* One pixel of the ground picture: four floats in 0..1. */
typedef struct FluidColor {
    float r;
    float g;
    float b;
    float a;
} FluidColor;
FLUID_STATIC_ASSERT(sizeof(FluidColor) == 16, "FluidColor is four packed floats");

/* Booleans below are 4-byte values of which only bit 0 counts. */

/* Frees the current space with all its bodies and shapes, and starts an empty one (shape ids from 0). */
FLUID_API void RecreateShapeSpace(void);
/* A new active body at (0, 0), angle 0; null when there is no space. */
FLUID_API ShapeSpaceBody* AddShapeSpaceBody(void);
/* Body pose: pos in world units, rotationRad in radians; shapes of an inactive body touch nothing.
 * Seen by the next collision pass. A handle that is not a body of the current space is ignored. */
FLUID_API void UpdateShapeSpaceBodyTransform(ShapeSpaceBody* body, FluidVec2 pos, float rotationRad, int32_t isActive);
/* Closed polygon of numVerts vertices (body-local world units, copied) plus shapeOffset; any winding or
 * convexity. Null when there is no space, the body is not of this space or numVerts < 1. */
FLUID_API ShapeSpaceShape* AddShapeSpacePolygon(ShapeSpaceBody* body, const FluidVec2* verts, int32_t numVerts,
                                                FluidVec2 shapeOffset, int32_t isTrigger);
/* Circle of radius (world units) centred at offset in the body frame; null as for polygons. */
FLUID_API ShapeSpaceShape* AddShapeSpaceCircle(ShapeSpaceBody* body, float radius, FluidVec2 offset,
                                               int32_t isTrigger);
/* Capsule of radius (world units) around a-b in the body frame; null as for polygons. Trigger segments
 * never record contacts. */
FLUID_API ShapeSpaceShape* AddShapeSpaceSegment(ShapeSpaceBody* body, FluidVec2 a, FluidVec2 b, float radius,
                                                int32_t isTrigger);
/* Pushes every live particle out of the solid shapes to pars->r (world units) and records, per body,
 * the particles touching its shapes (at most pars->capacity entries per body). dt is not used. */
FLUID_API void ResolveFluidShapeSpaceCollisions(FluidParticle* particles, int32_t particlesCount,
                                                FluidSimulationPars* pars, float dt);
/* Number of contacts the body recorded in the last pass; when collidedPids is not null, their slots
 * (trigger contacts of a particle before its push-out, particles in slot order) are written there.
 * 0 for a handle that is not a body of the current space. */
FLUID_API int32_t GetCollidedBodyParticles(ShapeSpaceBody* body, int32_t* collidedPids);

/* Builds the ground field from a w x h picture (rows from the bottom): pixels with red < threshold / 255
 * are solid. fluidR in world units, world2collisionScale in pixels per world unit, textureOffset and
 * padding in pixels, worldCollisionOffset in world units. Replaces any earlier field. */
FLUID_API void FluidInitGround(int32_t w, int32_t h, const FluidColor* pixels, float fluidR,
                               FluidVec2 worldCollisionOffset, FluidVec2 textureOffset, float world2collisionScale,
                               float padding, float threshold);
/* Removes the ground field; the ground pass then does nothing. */
FLUID_API void FluidResetGround(void);

#ifdef __cplusplus
}
#endif

#endif /* POURLINE_NATIVE_FLUID_PLUGIN_H */
