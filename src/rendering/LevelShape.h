#pragma once
#include <vector>
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

class MeshRenderer;

/// The drawn look of a level piece (wall, ground, obstacle): its outline polygon filled with one colour and
/// edged by a band of another colour running just inside the outline, so the piece looks exactly as large as
/// its collider. The outline comes from the object's PolygonCollider2D (every path) when it has one, else
/// from `points`. The mesh goes to the object's MeshFilter/MeshRenderer, added when missing; the renderer is
/// the piece's "sprite-shape renderer" whose material the level background may replace.
class LevelShape : public ComponentOf<LevelShape> {
public:
    /// Local units; read only when the object has no PolygonCollider2D. Either winding.
    std::vector<Vec2> points;
    ColorF fillColor{0.36f, 0.31f, 0.48f, 1};     // #5C4F7A
    ColorF outlineColor{0.17f, 0.13f, 0.25f, 1};  // #2B2140, the sprites' outline colour
    /// Local units, measured inwards from the outline; 0 draws no band.
    float outlineWidth = 3;
    /// Given to the renderer this component creates.
    int sortingOrder = 0;

    void Start() override;
    /// Rebuilds the mesh from the current outline and fields. False, with an error naming the object, when
    /// an outline cannot be filled (fewer than 3 distinct points, no area, or it crosses itself); the other
    /// paths are still drawn.
    bool Rebuild();
    void ReadFields(FieldReader& f) override;

    /// Appends one outline's fill and band to `vertices`/`colors`/`triangles` (clockwise triangles, fill
    /// first so the band draws over it). A sharp corner's band is cut short along the corner's bisector at
    /// kMiterLimit × width, so it never leaves the polygon. False, appending nothing, when the outline
    /// cannot be filled.
    static bool AppendOutline(const std::vector<Vec2>& outline, float outlineWidth, ColorF fill, ColorF band,
                              std::vector<Vec3>& vertices, std::vector<ColorF>& colors, std::vector<int>& triangles);
    static constexpr float kMiterLimit = 4;

    /// Null until the first Start or Rebuild.
    const Mesh* mesh() const { return _mesh.get(); }

private:
    std::shared_ptr<Mesh> _mesh;
};
