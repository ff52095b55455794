#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Material;
class Mesh;

/// A polyline drawn as a flat ribbon in the x–y plane. Width and colour run from the start values at the
/// first point to the end values at the last, spread by the distance along the line.
class LineRenderer : public ComponentOf<LineRenderer> {
public:
    /// World units.
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    ColorF startColor;
    ColorF endColor;
    /// True: positions are world coordinates; false: they are relative to the object's transform.
    bool useWorldSpace = true;
    std::shared_ptr<Material> sharedMaterial;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    int positionCount() const { return (int)_positions.size(); }
    /// New points start at the origin; extra points are dropped.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored (GetPosition answers the origin).
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    /// Takes the first `count` points as the whole line.
    void SetPositions(const Vec3* points, int count);
    void SetPositions(const std::vector<Vec3>& points) { SetPositions(points.data(), (int)points.size()); }
    const std::vector<Vec3>& positions() const { return _positions; }

    /// Replaces `mesh` with the ribbon, in the coordinates the positions are given in (the transform is
    /// not applied): two vertices per point, pushed out to both sides by half the local width along the
    /// corner's mitre, and two clockwise triangles per segment. A segment between two points at the same
    /// place gets no triangles, so a line that never moved has vertices but no triangles.
    void BakeMesh(Mesh& mesh) const;

    void ReadFields(FieldReader& f) override;

private:
    std::vector<Vec3> _positions;
};
