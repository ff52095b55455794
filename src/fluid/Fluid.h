#pragma once
#include <array>
#include <vector>
#include "fluid/FluidPlugin.h"
#include "common/ExecutionOrder.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Camera;
class Collider2D;
class Texture2D;
class Transform;

/// The liquid: owns the particle, pair, spring and parameter records the native solver works on in place,
/// advances them by `fluidStep` simulated seconds every frame in two half steps, resolves contacts with the
/// level's colliders (engine queries, or the native shape space when ChipmunkCollisions is on), freezes
/// particles that leave the screen, and offers emission, moves and queries to the rest of the game.
///
/// The record arrays are sized once in Awake and never resized, so their addresses stay valid for the
/// solver (they are "pinned"). Invariant: particles[i].index == i for every used slot; particlesCount never
/// exceeds simulationPars.capacity; a particle leaves play only by being frozen, and emission reuses it.
class Fluid : public ComponentOf<Fluid> {
public:
    std::vector<FluidParticle> particles;        // capacity slots; 0 .. particlesCount-1 in use
    std::vector<ColorF> knownColors{{1, 0, 0, 1}};  // indexed by FluidParticle::color
    int particlesCount = 0;
    /// Euler degrees; its z, negated, is the ground field's rotation.
    Vec3 groundCollisionsRotation;
    std::vector<FluidPair> allPairs;  // see PairArrayLength
    int pairsCount = 0;               // valid entries of allPairs after the last neighbour search
    std::vector<FluidSpring> springs; // as long as allPairs
    int springsCount = 0;
    FluidSimulationPars simulationPars{};  // edits reach the solver at the next frame
    float fluidStep = 0.15f;               // simulated seconds per frame, whatever the frame lasted
    float groundTextureThreshold = 100;    // 0..255 red level below which a ground pixel is solid
    float groundTexturePadding = 0;        // ground texture pixels
    bool ChipmunkCollisions = false;       // contacts by the native shape space instead of engine queries
    bool HaveGroundTexture = false;

    /// Most colliders looked at per particle and pass; further overlaps are ignored for that particle.
    static constexpr int kMaxHitsPerParticle = 10;
    /// World units a ground picture's height spans, whatever its pixel size.
    static constexpr float kGroundTextureWorldHeight = 341.33334f;

    /// Reads the designer values (assets/settings.json, "fluid"), allocates and binds the records.
    /// With bad settings it logs the file and field, and stays disabled with capacity 0.
    void Awake() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Fluid; }
    void ReadFields(FieldReader& f) override;

    /// Slots of the pair array: enough for every search (no particle takes part in more than 201
    /// pairs), and never more than the number of distinct pairs.
    static int PairArrayLength(int capacity);

    /// A new particle in the next free slot; when the liquid is full and emitFrozenParticles is set, the
    /// lowest frozen slot is reused (keeping its colour). -1 when nothing could be placed.
    int AddParticle(Vec2 pos, Vec2 velocity, uint16_t colorID, bool emitFrozenParticles);
    float FreezeParticle(int idx);
    float UnfreezeParticle(int idx);
    /// Places the particle with no motion history (prevPos = pos) and no pending force.
    void MoveParticleTo(int idx, Vec2 pos, Vec2 velocity);
    void MoveParticleTo(int idx, Vec2 pos);
    /// Slots startIdx .. endIdx-1 to random points of the disc (world units), with the velocity, unfrozen.
    void EmitParticles(int startIdx, int endIdx, Vec2 center, float radius, Vec2 velocity);
    /// The same for up to maxCount frozen slots, lowest first.
    void EmitFreezedParticles(int maxCount, Vec2 center, float radius, Vec2 velocity);
    void RemoveAllParticles();
    /// A particle outside the collider goes back to where it was before the last prediction.
    void KeepParticleInsideCollider(int pid, const Collider2D* collider);
    void KeepParticlesInsideCollider(const Collider2D* collider);
    /// Rotates positions only (degrees, counter-clockwise about anchor.x, anchor.y).
    void RotateAllParticlesAroundPoint(Vec3 anchor, float degree);
    void MoveAllParticles(Vec2 movement);
    /// (0, 0) when there are no particles.
    Vec2 GetAveragePosition() const;
    /// World units the particles moved in the last half step, frozen ones included.
    float GetCumulativeMovementDistance() const;
    Bounds GetBounds() const;
    void SetParticleColor(int pid, uint16_t colorID);
    void SetParticlesColorInRadius(int pid, float radius, uint16_t colorID);
    void SetParticlesNeigbourColor(int pid, uint16_t colorID);
    /// The known colour id most particles carry, the lowest on ties, 0 without known colours.
    uint16_t GetMostPopularColor() const;
    /// Acceleration (world units / s²) applied once by the next solver step.
    void SetForce(int pid, Vec2 force);
    /// Turns every current neighbour pair into a spring at its present length.
    void RememberCurrentFluidShape();
    /// Slots of the particles that touched the body in the last native collision pass; `count` entries
    /// of the result are valid until the next pass.
    const std::vector<int32_t>& GetCollidedParticles(ShapeSpaceBody* body, int& count);
    /// Builds the ground field from the picture (null removes it), centred on the collision object.
    void InitGround(const Texture2D* groundTex, const Transform* collisionObject);

    /// One contact pass over every used slot, as each half step runs it after the solver's prediction:
    /// the native shape space when ChipmunkCollisions is on, else engine colliders of the given layers
    /// (triggers reported to the controller, solid ones pushing the particle out). dt in seconds.
    void CollisionPass(int layerMask, float dt);

    /// The block the solver reads; refreshed from simulationPars at the start of every frame.
    const FluidSimulationPars& solverPars() const { return _pars; }

private:
    void Step(float fluidDt);
    void PushOut(int pid, const Collider2D* collider);
    void FreezeOutsideScreen();
    void Place(int idx, Vec2 center, float radius, Vec2 velocity);

    float _findCollisionR = 2;  // world units: radius of the collider query around each particle
    float _realCollisionR = 1;  // world units: distance a particle is pushed out to from a solid collider
    Camera* _camera = nullptr;
    // The solver's copy of simulationPars; components never move, so its address stays valid.
    FluidSimulationPars _pars{};
    std::array<Collider2D*, kMaxHitsPerParticle> _hits{};
    std::vector<int32_t> _pids;  // capacity entries once GetCollidedParticles has been used
    // No used slot below this index is frozen: where the search for a frozen slot to reuse starts.
    int _noFrozenBelow = 0;
};
