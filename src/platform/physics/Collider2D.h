#pragma once
#include <cstdint>
#include <vector>
#include <box2d/b2_math.h>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;
class b2Shape;
class Rigidbody2D;

/// Base of the 2D colliders. While enabled (and its object active) a collider owns Box2D fixtures: on the
/// Rigidbody2D of its object or nearest ancestor, or else on a static body of its own that follows its
/// transform. Shape coordinates are in the object's local frame; position, z rotation and lossy scale of the
/// transform are applied to them.
class Collider2D : public Component {
public:
    Collider2D();
    /// Settings only: the copy is unattached until it is enabled in a scene.
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    /// Triggers take part in queries (when the filter allows) but not in collisions.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Local-space shift of the whole shape.
    Vec2 offset() const { return _offset; }
    void SetOffset(Vec2 offset);

    /// The body the collider is attached to, or null for a collider on its own static body (or unattached).
    Rigidbody2D* attachedRigidbody() const { return _rigidbody; }
    /// World bounds of the fixtures; zero size at the object's position while the collider has none.
    Bounds bounds() const;
    /// The nearest point of the collider to `point` (world units); the point itself when it is inside.
    /// Without fixtures (disabled, empty) the point is returned unchanged.
    Vec2 ClosestPoint(Vec2 point) const;
    /// Whether the point lies inside the collider (edges contain nothing).
    bool OverlapPoint(Vec2 point) const;
    /// Distance from the point to the collider's surface, 0 inside; a large value without fixtures.
    float Distance(Vec2 point) const;
    /// Box2D fixtures currently made for this collider (0 while disabled).
    int shapeCount() const { return (int)_fixtures.size(); }
    /// Creation order: queries sort their results by it.
    uint64_t creationOrder() const { return _order; }
    /// Distance of `point` to one fixture's shape (0 inside, exact surface without Box2D's skin) and the
    /// nearest point on it (the point itself inside).
    static float FixtureDistance(const b2Fixture* fixture, b2Vec2 point, b2Vec2* closest);

    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(FieldReader& reader) override;

protected:
    /// Adds this collider's shapes with the Add* calls below (local coordinates, offset not yet applied).
    virtual void CreateShapes() = 0;
    /// A convex polygon of at most b2_maxPolygonVertices points; slivers too thin for Box2D are skipped.
    void AddPolygon(const Vec2* points, int count);
    void AddCircle(Vec2 center, float radius);
    void AddEdge(Vec2 a, Vec2 b);
    /// Rebuilds the fixtures after a change of the shape's settings.
    void ShapeChanged();

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    Rigidbody2D* FindRigidbody() const;
    void Attach();
    void Detach();
    void BuildFixtures();
    void DestroyFixtures();
    /// Box2D state dropped without touching Box2D (the world is being deleted).
    void Forget();
    void SyncTransform();
    b2Vec2 ToBody(Vec2 local) const;
    b2Fixture* AddFixture(const b2Shape& shape);

    bool _isTrigger = false;
    Vec2 _offset;
    uint64_t _order;

    b2Body* _body = nullptr;
    bool _ownsBody = false;
    bool _registered = false;
    Rigidbody2D* _rigidbody = nullptr;
    std::vector<b2Fixture*> _fixtures;
    // What the fixtures were built for: rebuilt when the scale or the pose relative to the body changes.
    Vec3 _builtScale;
    b2Transform _builtRelative;
    b2Transform _bodyFrame;  // world pose the body-local shape points were computed against

    static inline uint64_t _nextOrder = 0;
};

/// Base for concrete colliders: Clone() through their copy constructor.
template <class T>
class Collider2DOf : public Collider2D {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};
