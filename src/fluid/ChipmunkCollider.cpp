/*
 * Exports an object's engine colliders into the native shape space once, in Start, and from then
 * on sends only pose changes from Update. The Add methods hang their shapes on one shared body,
 * which the first of them creates. Shape points are in the body's own frame, so position and
 * rotation travel separately. Each export also leaves a gizmo record. The last reported pose and
 * active flag decide whether the next frame needs a native call.
 */
#include "fluid/ChipmunkCollider.h"

#include <algorithm>
#include <cmath>
#include "common/UtilsGeometry.h"
#include "fluid/Fluid.h"
#include "fluid/IFluidController.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Triangulator.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {
FluidVec2 ToFluid(Vec2 v) { return FluidVec2{v.x, v.y}; }

// Pose changes below these are not worth a native call: world units and radians.
constexpr float kPositionThreshold = 0.01f;
// Both limits are measured from the last pose sent, not from the previous frame, so slow drift
// adds up and is reported in the end. 0.01 radians is about 0.57 degrees.
constexpr float kRotationThreshold = 0.01f;
} // namespace

// Members missing from the initializer list start at their defaults: null body, empty gizmo lists,
// reported as inactive. An active copy therefore sends its pose on the first Update after it has a
// body.
ChipmunkCollider::ChipmunkCollider(const ChipmunkCollider& o)
    : ComponentOf<ChipmunkCollider>(o),
      DoNotAddColliderShapes(o.DoNotAddColliderShapes),
      showDecomposition(o.showDecomposition) {}

void ChipmunkCollider::Start() {
    if (DoNotAddColliderShapes) return;
    // The three checks are independent, so an object with several kinds of collider gets all their
    // shapes on the same body.
    if (auto* polygon = GetComponent<PolygonCollider2D>()) AddBazyatShapes(polygon);
    if (auto* circle = GetComponent<CircleCollider2D>()) AddCircleShapes(circle);
    if (auto* box = GetComponent<BoxCollider2D>()) AddBoxShapes(box);
}

void ChipmunkCollider::Update() { UpdateChipmunkBodyTransformIfNeeded(); }

void ChipmunkCollider::EnsureBody() {
    // A null result is not remembered as a failure: the next shape added asks again.
    if (!_body) _body = FluidPlugin::AddShapeSpaceBody();
}

void ChipmunkCollider::AddBazyatShapes(const PolygonCollider2D* collider) {
    EnsureBody();
    const Vec3 scale = transform()->localScale();
    // Only path 0 is exported; further paths of the collider, such as holes, are not read.
    std::vector<Vec2> outline = collider->GetPath(0);
    for (Vec2& p : outline) p = {p.x * scale.x, p.y * scale.y};
    std::vector<Vec2> reducedStorage;
    // The result may refer to outline itself (three points or fewer) or to reducedStorage, so both
    // must outlive it. The thinning runs after scaling, so the minimum distance of 1 applies to
    // scaled points.
    const std::vector<Vec2>& reduced = Utils::ReducePoints(outline, 1, 0.1f, reducedStorage);
    for (const Vec2& p : reduced) Log::Debug("{}: ({:.2f}, {:.2f})", gameObject()->name, p.x, p.y);

    std::vector<int> indices;
    if (!Triangulator::Triangulate(reduced, indices)) {
        // The liquid would pass through this object: say which one, so the level can be mended.
        Log::Warning("{}: the collider outline cannot be cut into triangles (fewer than 3 points, no area, or it "
                     "crosses itself); the liquid does not meet it in the native shape space", gameObject()->name);
        return;
    }
    const int isTrigger = collider->isTrigger() ? 1 : 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec2 p0 = reduced[indices[t]], p1 = reduced[indices[t + 1]], p2 = reduced[indices[t + 2]];
        // The test runs on scaled points, so a mirroring scale is covered too. Swapping the two
        // outer points reverses the winding: (0,0), (1,0), (0,1) has the edge sum -1 and is sent
        // as (0,1), (1,0), (0,0), whose sum is +1.
        const bool clockwise = Utils::IsClockwise(Vec3(p0), Vec3(p1), Vec3(p2));
        const Vec2 triangle[3] = {clockwise ? p0 : p2, p1, clockwise ? p2 : p0};
        const FluidVec2 verts[3] = {ToFluid(triangle[0]), ToFluid(triangle[1]), ToFluid(triangle[2])};
        FluidPlugin::AddShapeSpacePolygon(_body, verts, 3, FluidVec2{0, 0}, isTrigger);
        Polygon gizmo;
        // Dividing by the scale takes the points back to the unscaled local frame the gizmo
        // records use.
        for (const Vec2& p : triangle) gizmo.polygon.push_back({p.x / scale.x, p.y / scale.y});
        _gizmoPolygons.push_back(std::move(gizmo));
    }
}

void ChipmunkCollider::AddCircleShapes(const CircleCollider2D* collider) {
    EnsureBody();
    const Vec3 scale = transform()->localScale();
    // A radius of 0.5 under a scale of (2, 3) becomes 1.5.
    const float radius = collider->radius() * std::max(scale.x, scale.y);
    const Vec2 offset = collider->offset();
    FluidPlugin::AddShapeSpaceCircle(_body, radius, ToFluid(offset), collider->isTrigger() ? 1 : 0);
    _gizmoCircles.push_back({offset, radius});
}

void ChipmunkCollider::AddBoxShapes(const BoxCollider2D* collider) {
    EnsureBody();
    // Boxes keep their unscaled size, unlike polygons and circles: the levels were tuned with that.
    const Vec2 half = collider->size() * 0.5f;
    const Vec2 o = collider->offset();
    // Lower left, upper left, upper right, lower right: clockwise with y up, the same winding as
    // the exported triangles.
    const Vec2 corners[4] = {o + Vec2{-half.x, -half.y}, o + Vec2{-half.x, half.y}, o + Vec2{half.x, half.y},
                             o + Vec2{half.x, -half.y}};
    const FluidVec2 verts[4] = {ToFluid(corners[0]), ToFluid(corners[1]), ToFluid(corners[2]), ToFluid(corners[3])};
    FluidPlugin::AddShapeSpacePolygon(_body, verts, 4, FluidVec2{0, 0}, collider->isTrigger() ? 1 : 0);
    _gizmoPolygons.push_back({{corners[0], corners[1], corners[2], corners[3]}});
}

void ChipmunkCollider::AddSegmentsShape(const std::vector<Vec3>& path, float radius, bool isTrigger) {
    EnsureBody();
    // Writing i + 1 < size, not i < size - 1, keeps an empty path from wrapping the unsigned
    // count. A path of 0 or 1 points adds no segment.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i].xy(), b = path[i + 1].xy();
        FluidPlugin::AddShapeSpaceSegment(_body, ToFluid(a), ToFluid(b), radius, isTrigger ? 1 : 0);
        _gizmoLines.push_back({a, b, radius});
    }
}

void ChipmunkCollider::UpdateChipmunkBodyTransformIfNeeded() {
    if (!_body) return;
    const Transform* t = transform();
    const Vec2 pos = t->position().xy();
    const float rot = t->eulerAngles().z * kDeg2Rad;
    const bool active = gameObject()->activeInHierarchy();
    // With 0.004 units of movement per frame, the third frame reaches 0.012 and triggers a report;
    // the stored pose then becomes the new reference.
    if ((pos - _reportedPosition).magnitude() > kPositionThreshold ||
        std::fabs(rot - _reportedRotation) > kRotationThreshold || active != _reportedIsActive) {
        FluidPlugin::UpdateShapeSpaceBodyTransform(_body, ToFluid(pos), rot, active ? 1 : 0);
        _reportedPosition = pos;
        _reportedRotation = rot;
        _reportedIsActive = active;
    }
}

void ChipmunkCollider::LeaveShapeSpace() {
    // A body last reported as inactive, or never reported, needs no call.
    if (!_body || !_reportedIsActive) return;
    // The last sent pose is repeated, so only the active flag changes for the native side.
    FluidPlugin::UpdateShapeSpaceBodyTransform(_body, ToFluid(_reportedPosition), _reportedRotation, 0);
    // Clearing the flag makes the next Update on an active object see a difference and bring the
    // body back, even if it has not moved.
    _reportedIsActive = false;
}

const std::vector<int32_t>& ChipmunkCollider::GetCollidedParticles(int& count) const {
    Fluid* fluid = IFluidController::Instance().GetFluid();
    // The list returned here is the liquid's single shared buffer, which the next query for any
    // body overwrites; read it before asking again.
    if (_body && fluid && fluid->ChipmunkCollisions) return fluid->GetCollidedParticles(_body, count);
    count = 0;
    return _emptyArray;
}

void ChipmunkCollider::ReadFields(FieldReader& f) {
    f.Read("DoNotAddColliderShapes", DoNotAddColliderShapes);
    f.Read("showDecomposition", showDecomposition);
}
