#pragma once
#include <array>
#include <vector>
#include "platform/physics/Collider2D.h"

/// A solid region bounded by one or more closed outline paths (local units; the last point joins the first).
/// The outlines are what the game reads and writes; for Box2D each is cut by ear clipping into triangles,
/// merged into convex pieces of up to 8 points. Each path is solid on its own (a path inside another adds
/// nothing and makes no hole). A path that crosses itself so that it cannot be triangulated is kept as its
/// outline edges, with a warning.
class PolygonCollider2D : public Collider2DOf<PolygonCollider2D> {
public:
    /// Points a scene file may give one collider, all paths together: cutting an outline into triangles
    /// takes time growing with the square of its points, and a level's walls need a few dozen.
    static constexpr int kMaxFilePoints = 4096;
    int pathCount() const { return (int)_paths.size(); }
    /// Keeps the first paths; new ones are empty.
    void SetPathCount(int count);
    /// An empty path for an index out of range.
    const std::vector<Vec2>& GetPath(int index) const;
    /// Ignored, with an error in the log, for an index out of range.
    void SetPath(int index, std::vector<Vec2> points);
    /// Path 0.
    const std::vector<Vec2>& points() const { return GetPath(0); }
    /// Makes the collider a single path.
    void SetPoints(std::vector<Vec2> points);
    int GetTotalPointCount() const;
    void ReadFields(FieldReader& reader) override;

protected:
    void CreateShapes() override;

private:
    static constexpr int kMaxPieceVertices = 8;  // b2_maxPolygonVertices
    struct Piece {
        int path = 0;
        int count = 0;
        std::array<int, kMaxPieceVertices> index{};  // counter-clockwise, into the path
    };
    void OutlinesChanged();
    void Decompose();

    std::vector<std::vector<Vec2>> _paths;
    // Cached decomposition of _paths: it does not depend on the transform, so moves and rescaling reuse it.
    bool _decomposed = false;
    std::vector<Piece> _pieces;
    std::vector<int> _edgePaths;
};
