#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class GameObject;
class LineRenderer;
class Rigidbody2D;

/// One drawn line. While the finger is down it records the stroke as points (shown by `line`, with
/// `outline` drawn beside it); on release it becomes solid: a polygon collider from the baked outline
/// ribbon on layer "Colliders", its rigid body simulated again, and capsules along the outline path in
/// the native shape space.
///
/// Invariant while drawing: both lists hold at least two points and are equally long with the same x, y
/// (only z differs); every point but the last is fixed, the last follows the pointer; consecutive fixed
/// points are at least `segmentLength` apart, except the first two, which both sit at the press position.
class DrawCollider : public ComponentOf<DrawCollider> {
public:
    /// World units between consecutive fixed points.
    float segmentLength = 10;
    /// Points a stroke holds at most, the moving one included: at the game's 6 units a step that is ten
    /// screen heights of line (shipped solutions use under 50).
    static constexpr size_t kMaxPoints = 512;
    /// z given to the stroke's and the outline's points.
    float z = -1;
    float outlineZ = -1;
    /// Draws the stroke; in scene files, an object carrying a LineRenderer.
    LineRenderer* line = nullptr;
    /// Draws the outline; its ribbon and start width are also the solid body's shape.
    LineRenderer* outline = nullptr;

    /// Pointer events at their own screen positions (pixels), converted with the main camera. The release
    /// point ends the stroke.
    void MouseDown(Vec2 pixel);
    void MouseDrag(Vec2 pixel);
    void MouseUp(Vec2 pixel);

    void StartDrawPath(Vec3 pos, Vec3 outlinePos);
    void DrawPath(Vec3 pos, Vec3 outlinePos);
    /// The same as CreateColliderWithPoints.
    void StopDrawPath();
    /// Turns the stroke, as the lists hold it now (moving point included), into a solid body.
    void CreateColliderWithPoints();
    /// Empties the line and makes it non-solid. The polygon collider stays and is overwritten by the next
    /// body; native shapes already added stay until the shape space is recreated with the next level.
    void Clear();
    /// World position under a screen position (pixels), z of the camera's plane; the input as it is
    /// without a main camera.
    static Vec3 PositionFromMousePos(Vec3 mousePos);

    bool drawPathMode() const { return _drawPathMode; }
    const std::vector<Vec3>& path() const { return _path; }
    const std::vector<Vec3>& outlinePath() const { return _outlinePath; }

    void Awake() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void RefreshRenderers();
    /// Looked up when needed: a pooled copy is cleared before its first activation, when Awake has not run.
    Rigidbody2D* Body() const;

    std::vector<Vec3> _path;         // world coordinates (the object sits at the origin while drawing)
    std::vector<Vec3> _outlinePath;  // same x, y as _path; z = outlineZ
    bool _drawPathMode = false;
    // Scene-file references, resolved into line and outline in Awake.
    GameObject* _lineObject = nullptr;
    GameObject* _outlineObject = nullptr;
};
