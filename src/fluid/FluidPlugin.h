#pragma once
// The game's side of the native liquid module: every entry point under its own name and argument order,
// so game code reads FluidPlugin::FluidInit(...) as the design names it, plus the handler that turns the
// module's debug text into a log line. The records themselves are the module's (native/FluidPlugin.h).

#include "native/FluidPlugin.h"

class FluidPlugin {
public:
    // Solver core. Positions world units, times seconds, rotations radians.
    static void FluidInit(int32_t maxParticlesCount, FluidSimulationPars* pars) { ::FluidInit(maxParticlesCount, pars); }
    static int32_t FluidUpdateNeighbours(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                                         int32_t maxPairs, FluidSimulationPars* pars) {
        return ::FluidUpdateNeighbours(particles, particlesCount, allPairs, maxPairs, pars);
    }
    static void FluidStepBeforeCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                                          FluidSpring* springs, int32_t springsCount, float dt) {
        ::FluidStepBeforeCollisions(particles, particlesCount, pars, springs, springsCount, dt);
    }
    static void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                                         float dt, float groundCollisionsRotation) {
        ::FluidStepAfterCollisions(particles, particlesCount, pars, dt, groundCollisionsRotation);
    }
    static int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                                            int32_t maxPairs, FluidSimulationPars* pars, float dt,
                                            float groundCollisionsRotation) {
        return ::FluidFullStep2Iterations(particles, particlesCount, allPairs, maxPairs, pars, dt,
                                          groundCollisionsRotation);
    }
    static void RegisterDebugCallback(FluidDebugCallback cb) { ::RegisterDebugCallback(cb); }
    static int32_t FluidSetThreadCount(int32_t threads) { return ::FluidSetThreadCount(threads); }

    // Rigid-shape space. Handles stay valid until the next RecreateShapeSpace.
    static void RecreateShapeSpace() { ::RecreateShapeSpace(); }
    static ShapeSpaceBody* AddShapeSpaceBody() { return ::AddShapeSpaceBody(); }
    static void UpdateShapeSpaceBodyTransform(ShapeSpaceBody* body, FluidVec2 pos, float rotationRad, int32_t isActive) {
        ::UpdateShapeSpaceBodyTransform(body, pos, rotationRad, isActive);
    }
    static ShapeSpaceShape* AddShapeSpacePolygon(ShapeSpaceBody* body, const FluidVec2* verts, int32_t numVerts,
                                                 FluidVec2 shapeOffset, int32_t isTrigger) {
        return ::AddShapeSpacePolygon(body, verts, numVerts, shapeOffset, isTrigger);
    }
    static ShapeSpaceShape* AddShapeSpaceCircle(ShapeSpaceBody* body, float radius, FluidVec2 offset,
                                                int32_t isTrigger) {
        return ::AddShapeSpaceCircle(body, radius, offset, isTrigger);
    }
    static ShapeSpaceShape* AddShapeSpaceSegment(ShapeSpaceBody* body, FluidVec2 a, FluidVec2 b, float radius,
                                                 int32_t isTrigger) {
        return ::AddShapeSpaceSegment(body, a, b, radius, isTrigger);
    }
    static void ResolveFluidShapeSpaceCollisions(FluidParticle* particles, int32_t particlesCount,
                                                 FluidSimulationPars* pars, float dt) {
        ::ResolveFluidShapeSpaceCollisions(particles, particlesCount, pars, dt);
    }
    static int32_t GetCollidedBodyParticles(ShapeSpaceBody* body, int32_t* collidedPids) {
        return ::GetCollidedBodyParticles(body, collidedPids);
    }

    // Ground field.
    static void FluidInitGround(int32_t w, int32_t h, const FluidColor* pixels, float fluidR,
                                FluidVec2 worldCollisionOffset, FluidVec2 textureOffset, float world2collisionScale,
                                float padding, float threshold) {
        ::FluidInitGround(w, h, pixels, fluidR, worldCollisionOffset, textureOffset, world2collisionScale, padding,
                          threshold);
    }
    static void FluidResetGround() { ::FluidResetGround(); }

    /// Registered by the fluid manager for text the native module sends: `size` bytes at `request` go to the
    /// log's debug level.
    static void OnDebugCallback(const char* request, int32_t size);
};
