#pragma once
#include <memory>
#include <string>
#include <vector>
#include <box2d/b2_math.h>
#include "platform/physics/ContactFilter2D.h"
#include "platform/runtime/MathTypes.h"

class b2World;
class Transform;
class Collider2D;
class Rigidbody2D;

/// The one 2D physics world (Box2D, world units as Box2D metres) and its queries.
/// Queries return colliders in their creation order, so results never depend on the broadphase's layout.
class Physics2D {
public:
    /// Hooks Simulate(Time::deltaTime) into the app's physics phase.
    static void Install();
    /// Drops the world and every body and fixture in it; components keep their settings and become unattached
    /// (tests between cases, after their scenes are gone).
    static void Reset();

    /// World units per second squared.
    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;
    /// Whether the queries without a filter argument return trigger colliders.
    static inline bool queriesHitTriggers = true;

    /// Sync transforms, one world step of `dt` seconds, then moved bodies write their pose to their transforms.
    static void Simulate(float dt);
    /// Pushes every Transform change to the bodies and fixtures (colliders moved since the last step).
    static void SyncTransforms();

    /// Colliders overlapping the circle (world units), at most `capacity` of them written to `results`,
    /// the earliest created first. Returns how many were written. Allocates nothing in steady state.
    static int OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter, Collider2D** results, int capacity);
    /// The earliest created collider overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = -1);
    /// Colliders containing the point (edges contain nothing), as OverlapCircle.
    static int OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results, int capacity);
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = -1);

    /// The Box2D library linked at run time ("2.4.1").
    static std::string EngineVersion();

    /// The world, made on first use.
    static b2World& world();

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static void Register(Collider2D* c);
    static void Unregister(Collider2D* c);
    static void Register(Rigidbody2D* r);
    static void Unregister(Rigidbody2D* r);
    static int Query(Vec2 point, float radius, const ContactFilter2D& filter, Collider2D** results, int capacity);
    static ContactFilter2D DefaultFilter(int layerMask);
    /// World position and z rotation of a transform, as a Box2D pose (scale is applied to shapes instead).
    static b2Transform PoseOf(const Transform* t);
    /// Equal up to float noise: a pose written back to a transform and read again must not count as a move.
    static bool SamePose(const b2Transform& a, const b2Transform& b);

    static std::unique_ptr<b2World> _world;  // defined where b2World is complete
    static inline Vec2 _gravity{0, -9.81f};
    // Enabled components in the order they were enabled: sync walks them in a fixed order.
    static inline std::vector<Collider2D*> _colliders;
    static inline std::vector<Rigidbody2D*> _bodies;
    // Query scratch, grown once and reused.
    static inline std::vector<Collider2D*> _hits;
};
