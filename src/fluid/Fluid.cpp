/*
 * Owns the liquid's particle, pair and spring arrays and drives the native solver over them. Each
 * Update runs one Step of two halves; in each half neighbours are found, the native code advances
 * the particles, contacts are resolved, and the native code finishes. Live particles fill the
 * slots from 0 to particlesCount - 1, and frozen ones keep their slot until they are reused. Awake
 * must have sized the arrays before anything else is useful, since the native calls work directly
 * on their memory.
 */
#include "fluid/Fluid.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <string>
#include "common/UtilsGeometry.h"
#include "fluid/FluidSettings.h"
#include "fluid/IFluidController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"

namespace {
// Compared with squared distances, so it corresponds to a gap of about 0.00035 world units.
constexpr float kEpsilon = 1.1920929e-07f;
// Frozen particles are frozen only while the view, grown by this margin (world units), does not reach them.
constexpr float kScreenMargin = 5;
// The ground picture's height spans this many world units.
// A particle takes new neighbours only while it has at most 200, so it is in at most 201 pairs.
constexpr int64_t kMaxPairsPerParticle = 201;

FluidVec2 ToFluid(Vec2 v) { return FluidVec2{v.x, v.y}; }
Vec2 ToVec2(FluidVec2 v) { return {v.x, v.y}; }
} // namespace

// Takes the smaller of two upper bounds on the number of pairs. For a capacity of 100 that is
// 100·101/2 = 5050; for 1000 it is 100500 instead of 500500, and the two bounds meet at 200. The
// 64-bit arithmetic matters because n·(n + 1) leaves the int range from n = 46341. A negative
// capacity counts as 0.
int Fluid::PairArrayLength(int capacity) {
    const int64_t n = std::max(capacity, 0);
    const int64_t distinct = n * (n + 1) / 2;
    const int64_t reachable = (kMaxPairsPerParticle * n + 1) / 2;  // ⌈201·n / 2⌉
    return static_cast<int>(std::min(distinct, reachable));
}

void Fluid::Awake() {
    FluidPlugin::RegisterDebugCallback(&FluidPlugin::OnDebugCallback);
    _camera = Camera::main();

    FluidSettings settings;
    std::string error;
    // On failure the arrays stay empty and the component is disabled; AddParticle then finds no
    // room and returns -1.
    if (!FluidSettings::Load(settings, &error)) {
        Log::Error("fluid: {}", error);
        SetEnabled(false);
        return;
    }
    simulationPars = settings.simulationPars;
    knownColors = settings.knownColors;
    ChipmunkCollisions = settings.ChipmunkCollisions;
    groundTexturePadding = settings.groundTexturePadding;

    const int capacity = simulationPars.capacity;
    particles.assign(static_cast<size_t>(capacity), FluidParticle{});
    allPairs.assign(static_cast<size_t>(PairArrayLength(capacity)), FluidPair{});
    // As long as the pair array, because RememberCurrentFluidShape may write one spring for each
    // pair.
    springs.assign(allPairs.size(), FluidSpring{});
    // Must be filled before FluidInit, which receives a pointer to it.
    _pars = simulationPars;
    particlesCount = 0;
    springsCount = 0;
    pairsCount = 0;
    _noFrozenBelow = 0;
    FluidPlugin::FluidInit(capacity, &_pars);
    // The thread count changes only how fast a frame is computed, never what it computes.
    const int threads = FluidPlugin::FluidSetThreadCount(settings.solverThreads);
    Log::Debug("fluid: solver passes shared by {} thread(s)", threads);
}

void Fluid::Update() {
    // Colliders moved this frame must be where the queries look for them.
    Physics2D::SyncTransforms();
    // Copied afresh each frame, so a change to simulationPars takes effect at the next Update.
    _pars = simulationPars;
    // The arrays were sized at creation; the solver must never be told of more room than they have.
    _pars.capacity = static_cast<int32_t>(particles.size());
    if (!_camera) _camera = Camera::main();
    // The step length is fixed and does not depend on how long the frame took, so the liquid's
    // speed follows the number of updates.
    Step(fluidStep);
}

void Fluid::Step(float fluidDt) {
    IFluidController& controller = IFluidController::Instance();
    const int mask = controller.SpecialCollidersAllLayersMask() | LayerMask::GetMask({"Colliders", "Default"});
    const float halfDt = 0.5f * fluidDt;
    const float groundRotation = groundCollisionsRotation.z * -kDeg2Rad;
    // Splitting the step halves the time given to the native passes: a fluidStep of 0.02 makes two
    // passes of 0.01. Neighbours are searched again in the second half because the first has moved
    // the particles.
    for (int half = 0; half < 2; ++half) {
        pairsCount = FluidPlugin::FluidUpdateNeighbours(particles.data(), particlesCount, allPairs.data(),
                                                        static_cast<int32_t>(allPairs.size()), &_pars);
        FluidPlugin::FluidStepBeforeCollisions(particles.data(), particlesCount, &_pars, springs.data(), springsCount,
                                               halfDt);
        // Sits between the two native calls so that FluidStepAfterCollisions works on positions
        // already corrected by contacts.
        CollisionPass(mask, fluidDt);
        FluidPlugin::FluidStepAfterCollisions(particles.data(), particlesCount, &_pars, halfDt, groundRotation);
    }
    // The native passes freeze particles behind our back.
    _noFrozenBelow = 0;
    FreezeOutsideScreen();
}

void Fluid::CollisionPass(int layerMask, float dt) {
    if (ChipmunkCollisions) {
        // The native shape space records per body which particles touched it; no special-collider calls.
        FluidPlugin::ResolveFluidShapeSpaceCollisions(particles.data(), particlesCount, &_pars, dt);
        return;
    }
    IFluidController& controller = IFluidController::Instance();
    ContactFilter2D filter;
    // Triggers must be in the results, since they are what feeds OnSpecialCollission below.
    filter.useTriggers = true;
    filter.SetLayerMask(layerMask);
    // The start and end calls bracket the whole pass even when nothing is hit, and a Step makes
    // two passes, so the controller sees the bracket twice per frame.
    controller.OnStartSpecialCollissions();
    for (int i = 0; i < particlesCount; ++i) {
        // One query per particle, made from its position before any push. Later hits of the same
        // particle are not searched again, but PushOut reads the position the earlier hits left
        // behind.
        const int n = Physics2D::OverlapCircle(ToVec2(particles[i].pos), _findCollisionR, filter, _hits.data(),
                                               kMaxHitsPerParticle);
        for (int k = 0; k < n; ++k) {
            // A trigger only reports the contact and never moves the particle; solid colliders
            // push it out.
            if (_hits[k]->isTrigger()) controller.OnSpecialCollission(i, _hits[k]);
            else PushOut(i, _hits[k]);
        }
    }
    controller.OnEndSpecialCollissions();
}

// Moves a particle that is too close to a solid collider to exactly _realCollisionR from the
// closest surface point. Only pos changes; prevPos still tells which side the particle came from.
void Fluid::PushOut(int pid, const Collider2D* collider) {
    FluidParticle& p = particles[pid];
    const float r = _realCollisionR;
    Vec2 c = collider->ClosestPoint(ToVec2(p.pos));
    Vec2 d = ToVec2(p.pos) - c;
    float s = d.sqrMagnitude();
    if (s < kEpsilon) {
        // Inside (or on the surface): go back out on the side the particle came from.
        c = collider->ClosestPoint(ToVec2(p.prevPos));
        d = ToVec2(p.prevPos) - c;
        // With no usable direction the scaling at the end would divide by a length near zero, so
        // the particle is frozen where it is.
        if (d.sqrMagnitude() < kEpsilon) {
            // Inside before and now: there is no side to leave by.
            FreezeParticle(pid);
            return;
        }
        // Not a squared distance: any value in (ε, R²) makes the test below move the particle to R.
        s = 0.5f * r;
    }
    // With r = 0.5, the closest point at (0, 0) and the particle at (0.3, 0), s is 0.09, below
    // 0.25, and the particle moves to (0.5, 0). At a distance of r or more it stays put.
    if (s > kEpsilon && s < r * r) p.pos = ToFluid(c + d * (r / d.magnitude()));
}

void Fluid::FreezeOutsideScreen() {
    if (!_camera) return;
    // Two opposite viewport corners, widened by the margin, give the box; a view from x = -10 to
    // 10 freezes particles beyond -15 and 15. Only x and y are compared, and a particle exactly on
    // the border is kept moving.
    const Vec3 lo = _camera->ViewportToWorldPoint({0, 0, 0}) + Vec3{-kScreenMargin, -kScreenMargin, 0};
    const Vec3 hi = _camera->ViewportToWorldPoint({1, 1, 1}) + Vec3{kScreenMargin, kScreenMargin, 0};
    for (int i = 0; i < particlesCount; ++i) {
        const FluidVec2 pos = particles[i].pos;
        if (pos.x < lo.x || pos.y < lo.y || pos.x > hi.x || pos.y > hi.y) FreezeParticle(i);
    }
}

void Fluid::ReadFields(FieldReader& f) {
    f.Read("fluidStep", fluidStep);
    f.Read("groundTextureThreshold", groundTextureThreshold);
}

// Returns the slot used, or -1 when there is none. While there is room a new slot is appended;
// once full, a frozen particle is recycled, and only if the caller allows it.
int Fluid::AddParticle(Vec2 pos, Vec2 velocity, uint16_t colorID, bool emitFrozenParticles) {
    if (particlesCount >= static_cast<int>(particles.size())) {
        if (!emitFrozenParticles) return -1;
        // Taps at a high rate ask again and again once the liquid is full: each slot is looked at once
        // until something may freeze again, and the lowest frozen slot is still the one reused.
        for (int i = _noFrozenBelow; i < particlesCount; ++i) {
            if (particles[i].freezed > 0) {
                MoveParticleTo(i, pos, velocity);
                UnfreezeParticle(i);
                // Slots below i were found unfrozen and i has just been thawed, so the next search
                // may begin after it. If slot 3 is the first frozen one, it is returned and the
                // next call starts at 4.
                _noFrozenBelow = i + 1;
                return i;
            }
        }
        // Further calls now skip the loop entirely until FreezeParticle lowers the mark or a Step
        // resets it.
        _noFrozenBelow = particlesCount;
        return -1;
    }
    const int n = particlesCount;
    FluidParticle& p = particles[n];
    // The slot may hold data of an earlier particle, because RemoveAllParticles resets the counts
    // without clearing the array.
    p = FluidParticle{};
    p.pos = p.prevPos = ToFluid(pos);
    p.velocity = ToFluid(velocity);
    p.index = static_cast<uint16_t>(n);
    p.color = colorID;
    particlesCount = n + 1;
    return n;
}

float Fluid::FreezeParticle(int idx) {
    assert(idx >= 0 && idx < particlesCount);
    if (particles[idx].freezed == 0) particles[idx].freezed = 1;
    // Keeps the rule AddParticle relies on: no slot below _noFrozenBelow is frozen. Code that sets
    // freezed directly must lower this mark as well.
    _noFrozenBelow = std::min(_noFrozenBelow, idx);
    return 0;
}

float Fluid::UnfreezeParticle(int idx) {
    assert(idx >= 0 && idx < particlesCount);
    // Negative values are left alone, just as FreezeParticle changes only an exact 0. The search
    // mark needs no update, since thawing cannot put a frozen slot below it.
    if (particles[idx].freezed > 0) particles[idx].freezed = 0;
    return 0;
}

void Fluid::MoveParticleTo(int idx, Vec2 pos, Vec2 velocity) {
    MoveParticleTo(idx, pos);
    particles[idx].velocity = ToFluid(velocity);
}

void Fluid::MoveParticleTo(int idx, Vec2 pos) {
    assert(idx >= 0 && idx < particlesCount);
    FluidParticle& p = particles[idx];
    // Moving prevPos along keeps the jump from counting as travelled distance, and keeps PushOut
    // from looking for a way out at the old place.
    p.pos = p.prevPos = ToFluid(pos);
    // A force set for the old place must not act at the new one. The velocity is kept here; the
    // overload with a velocity replaces it.
    p.force = FluidVec2{0, 0};
}

void Fluid::Place(int idx, Vec2 center, float radius, Vec2 velocity) {
    // A random point of the disc around center; a radius of 0 places the particle exactly on it.
    MoveParticleTo(idx, center + Random::Simulation().insideUnitCircle() * radius, velocity);
    UnfreezeParticle(idx);
}

// Repositions existing particles in the range from startIdx up to but excluding endIdx and creates
// none, so both ends must lie within the live slots. The asserts that check this vanish in builds
// with NDEBUG.
void Fluid::EmitParticles(int startIdx, int endIdx, Vec2 center, float radius, Vec2 velocity) {
    for (int idx = startIdx; idx < endIdx; ++idx) Place(idx, center, radius, velocity);
}

// Recycles at most maxCount frozen particles, lowest slot first, and does nothing more when fewer
// are frozen. _noFrozenBelow stays valid without a change because thawing only leaves fewer frozen
// slots.
void Fluid::EmitFreezedParticles(int maxCount, Vec2 center, float radius, Vec2 velocity) {
    int emitted = 0;
    for (int i = 0; i < particlesCount && emitted < maxCount; ++i) {
        if (particles[i].freezed <= 0) continue;
        Place(i, center, radius, velocity);
        ++emitted;
    }
}

void Fluid::RemoveAllParticles() {
    particlesCount = 0;
    _noFrozenBelow = 0;
    // Springs refer to particles by slot, so they must go together with the particles or they
    // would tie up whatever is added next.
    springsCount = 0;
}

void Fluid::KeepParticleInsideCollider(int pid, const Collider2D* collider) {
    assert(pid >= 0 && pid < particlesCount);
    FluidParticle& p = particles[pid];
    const Vec2 pos = ToVec2(p.pos);
    // The closest point to a position inside the collider is that position itself, so any distance
    // other than 0 means the particle has left. It returns to prevPos, which is not tested in
    // turn.
    if (Vec2::Distance(pos, collider->ClosestPoint(pos)) != 0) p.pos = p.prevPos;
}

void Fluid::KeepParticlesInsideCollider(const Collider2D* collider) {
    for (int i = 0; i < particlesCount; ++i)
        if (!collider->OverlapPoint(ToVec2(particles[i].pos))) particles[i].pos = particles[i].prevPos;
}

// Turns pos only. prevPos keeps the old place, so the rotation shows up in
// GetCumulativeMovementDistance, unlike a shift by MoveAllParticles. Turning (2, 0) by 90 degrees
// about (1, 0) gives (1, 1).
void Fluid::RotateAllParticlesAroundPoint(Vec3 anchor, float degree) {
    const float radians = degree * kDeg2Rad;
    for (int i = 0; i < particlesCount; ++i)
        particles[i].pos = ToFluid(Utils::rotateVector2(ToVec2(particles[i].pos), anchor.xy(), radians));
}

void Fluid::MoveAllParticles(Vec2 movement) {
    for (int i = 0; i < particlesCount; ++i) {
        FluidParticle& p = particles[i];
        p.pos = ToFluid(ToVec2(p.pos) + movement);
        // Shifting both positions equally leaves their difference, and so the measured movement,
        // unchanged.
        p.prevPos = ToFluid(ToVec2(p.prevPos) + movement);
    }
}

Vec2 Fluid::GetAveragePosition() const {
    // Avoids a division by zero; an empty liquid answers (0, 0). Frozen particles count towards
    // the average like the others.
    if (particlesCount == 0) return {};
    Vec2 sum;
    for (int i = 0; i < particlesCount; ++i) sum += ToVec2(particles[i].pos);
    return sum / static_cast<float>(particlesCount);
}

float Fluid::GetCumulativeMovementDistance() const {
    float sum = 0;
    for (int i = 0; i < particlesCount; ++i) sum += Vec2::Distance(ToVec2(particles[i].pos), ToVec2(particles[i].prevPos));
    return sum;
}

Bounds Fluid::GetBounds() const {
    Vec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
    for (int i = 0; i < particlesCount; ++i) {
        const FluidVec2 p = particles[i].pos;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Bounds takes the centre and half the size: particles at (0, 0) and (4, 2) give the centre
    // (2, 1) and the extents (2, 1). The box has a meaning only with at least one particle.
    return Bounds{Vec3((lo + hi) * 0.5f), Vec3((hi - lo) * 0.5f)};
}

void Fluid::SetParticleColor(int pid, uint16_t colorID) {
    assert(pid >= 0 && pid < particlesCount);
    particles[pid].color = colorID;
}

void Fluid::SetParticlesColorInRadius(int pid, float radius, uint16_t colorID) {
    assert(pid >= 0 && pid < particlesCount);
    // The comparison below is strict and uses squared lengths, so the particle itself is included
    // for any radius other than 0, while one exactly at the radius is not.
    const Vec2 center = ToVec2(particles[pid].pos);
    for (int i = 0; i < particlesCount; ++i)
        if ((ToVec2(particles[i].pos) - center).sqrMagnitude() < radius * radius) particles[i].color = colorID;
}

// Relies on the pairs of the latest neighbour search, not on current positions. The particle takes
// the colour together with its neighbours, but keeps its own when it is in no pair.
void Fluid::SetParticlesNeigbourColor(int pid, uint16_t colorID) {
    for (int k = 0; k < pairsCount; ++k) {
        const FluidPair& pair = allPairs[k];
        if (pair.i1 != pid && pair.i2 != pid) continue;
        particles[pair.i1].color = colorID;
        particles[pair.i2].color = colorID;
    }
}

// Colour ids outside knownColors are not counted. A tie goes to the lower id, as counts of 3, 5
// and 5 give id 1; with no particles or no known colours the answer is 0.
uint16_t Fluid::GetMostPopularColor() const {
    std::vector<int> counts(knownColors.size(), 0);
    for (int i = 0; i < particlesCount; ++i)
        if (particles[i].color < counts.size()) ++counts[particles[i].color];
    uint16_t best = 0;
    for (size_t id = 1; id < counts.size(); ++id)
        if (counts[id] > counts[best]) best = static_cast<uint16_t>(id);
    return best;
}

void Fluid::SetForce(int pid, Vec2 force) {
    assert(pid >= 0 && pid < particlesCount);
    // Replaces the force set before instead of adding to it.
    particles[pid].force = ToFluid(force);
}

// Records the present distance of each neighbouring pair as the rest length of a spring, replacing
// all earlier springs. Step hands them to the solver from then on, until RemoveAllParticles drops
// them.
void Fluid::RememberCurrentFluidShape() {
    springsCount = 0;
    pairsCount = FluidPlugin::FluidUpdateNeighbours(particles.data(), particlesCount, allPairs.data(),
                                                    static_cast<int32_t>(allPairs.size()), &_pars);
    for (int k = 0; k < pairsCount; ++k) {
        const FluidPair& pair = allPairs[k];
        const float restLen = Vec2::Distance(ToVec2(particles[pair.i1].pos), ToVec2(particles[pair.i2].pos));
        springs[springsCount++] = FluidSpring{restLen, pair.i1, pair.i2};
    }
}

const std::vector<int32_t>& Fluid::GetCollidedParticles(ShapeSpaceBody* body, int& count) {
    // Sized once for the full capacity, since a body may be touched by every particle. Later calls
    // overwrite the same buffer, so only the first count entries belong to the current answer.
    if (_pids.empty()) _pids.assign(particles.size(), 0);
    count = FluidPlugin::GetCollidedBodyParticles(body, _pids.data());
    return _pids;
}

void Fluid::InitGround(const Texture2D* groundTex, const Transform* collisionObject) {
    // A null picture switches the ground off on both sides, in the flag and in the native solver.
    if (!groundTex) {
        HaveGroundTexture = false;
        FluidPlugin::FluidResetGround();
        return;
    }
    HaveGroundTexture = true;
    const std::vector<ColorF> colors = groundTex->GetPixels();
    std::vector<FluidColor> pixels(colors.size());
    std::transform(colors.begin(), colors.end(), pixels.begin(),
                   [](ColorF c) { return FluidColor{c.r, c.g, c.b, c.a}; });
    // Without a collision object the ground is placed relative to the world origin.
    const Vec3 origin = collisionObject ? collisionObject->position() : Vec3{};
    const float w = static_cast<float>(groundTex->width()), h = static_cast<float>(groundTex->height());
    // The negated origin turns world positions into positions relative to the object. Picture
    // height divided by its height in the world gives pixels per world unit.
    FluidPlugin::FluidInitGround(groundTex->width(), groundTex->height(), pixels.data(), simulationPars.r,
                                 FluidVec2{-origin.x, -origin.y}, FluidVec2{h / 2, w / 2},
                                 h / kGroundTextureWorldHeight, groundTexturePadding, groundTextureThreshold);
}
