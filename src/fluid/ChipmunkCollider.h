#pragma once
#include <cstdint>
#include <vector>
#include "fluid/FluidPlugin.h"
#include "common/ExecutionOrder.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class BoxCollider2D;
class CircleCollider2D;
class PolygonCollider2D;

/// Mirrors its object's engine colliders into the native shape space as one body: triangles of the
/// polygon collider's outline, the circle, the box (or, for a drawn line, capsules along its outline path
/// added by the owner), and keeps the body's pose in step with the object. Shapes are exported once and
/// never rebuilt, so later changes to the engine colliders or the scale are not seen by the liquid.
/// Without a shape space (no level root yet) the body is null and the component stays inert.
class ChipmunkCollider : public ComponentOf<ChipmunkCollider> {
public:
    /// Editor drawing records, in the object's local frame (unscaled).
    struct Polygon {
        std::vector<Vec2> polygon;
    };
    struct Circle {
        Vec2 offset;
        float radius = 0;
    };
    struct Line {
        Vec2 a;
        Vec2 b;
        float radius = 0;
    };

    /// The owner adds the shapes itself (a drawn line adds segments); nothing is taken from the colliders.
    bool DoNotAddColliderShapes = false;
    /// Scene files carry it (the authoring tool's decomposition view); the game draws no such view.
    bool showDecomposition = true;

    ChipmunkCollider() = default;
    /// Settings only: a copy exports its own shapes and never shares the original's native body.
    ChipmunkCollider(const ChipmunkCollider& o);

    /// Exports the collider's first outline, scaled by the local scale, as clockwise triangles.
    void AddBazyatShapes(const PolygonCollider2D* collider);
    /// Radius scaled by the larger of the local x and y scales; the offset is not scaled.
    void AddCircleShapes(const CircleCollider2D* collider);
    /// Corners at the collider's unscaled size.
    void AddBoxShapes(const BoxCollider2D* collider);
    /// One capsule of `radius` (world units) per consecutive pair of path points (x, y only).
    void AddSegmentsShape(const std::vector<Vec3>& path, float radius, bool isTrigger);
    /// Sends the object's pose and active state to the body when it moved more than 0.01 units, turned
    /// more than 0.01 radians, or its active state changed since the last report.
    void UpdateChipmunkBodyTransformIfNeeded();
    /// Takes the body out of the shape space now, for an object about to be deactivated (an inactive
    /// object's exporter stops running, so it would never report it); it comes back once the object runs
    /// again and reports itself active.
    void LeaveShapeSpace();
    /// Slots of the particles that touched the body in the last native pass; the first `count` entries
    /// are valid. Always 0 while the liquid resolves contacts with engine colliders.
    const std::vector<int32_t>& GetCollidedParticles(int& count) const;

    void Start() override;
    void Update() override;
    /// Before the liquid steps, so its pass sees this frame's pose (the physics step has run already).
    int ExecutionOrder() const override { return ExecutionOrder::Fluid - 1; }
    void ReadFields(FieldReader& f) override;

    ShapeSpaceBody* body() const { return _body; }
    /// The pose last sent to the body (world units, radians).
    Vec2 reportedPosition() const { return _reportedPosition; }
    float reportedRotation() const { return _reportedRotation; }
    bool reportedIsActive() const { return _reportedIsActive; }
    const std::vector<Polygon>& gizmoPolygons() const { return _gizmoPolygons; }
    const std::vector<Circle>& gizmoCircles() const { return _gizmoCircles; }
    const std::vector<Line>& gizmoLines() const { return _gizmoLines; }

private:
    void EnsureBody();

    ShapeSpaceBody* _body = nullptr;  // made by the first shape added
    std::vector<Polygon> _gizmoPolygons;
    std::vector<Circle> _gizmoCircles;
    std::vector<Line> _gizmoLines;
    Vec2 _reportedPosition;
    float _reportedRotation = 0;  // radians
    bool _reportedIsActive = false;
    std::vector<int32_t> _emptyArray;
};
