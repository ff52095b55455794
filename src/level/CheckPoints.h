#pragma once
#include <array>
#include <unordered_map>
#include <vector>
#include "level/CellPos.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

struct FluidParticle;

/// How much of a region the liquid has reached. Points are spread along the outline paths (all but path
/// 0) of the polygon collider on the same object; a point counts as reached once a particle comes
/// within one grid cell of it. Positions are level-local: the object's transform is taken out.
class CheckPoints : public ComponentOf<CheckPoints> {
public:
    int CheckPointsCount = 0;
    int UndoneCheckpointsCount = 0;
    /// Spacing of the points along an outline edge, level-local units.
    float minDistance = 5;

    /// Reached share, 0..1; 1 when there are no points.
    float Progress() const;
    int ProgressInPercents() const;

    CellPos GetCellPos(Vec2 p) const;
    /// y + x × 10000000 + 1000, wrapping in 32 bits.
    static int GetCellIndex(CellPos cell) { return GetCellIndex(cell.x, cell.y); }
    static int GetCellIndex(int x, int y);
    void AddCheckPoint(Vec2 p);
    /// Places the points along every path after the first that has more than three points.
    void PlaceCheckPoints(const std::vector<std::vector<Vec2>>& paths);
    /// Marks the points within a cell of these particles (world positions) as reached; reached cells
    /// leave the grid, so later look-ups get cheaper.
    void MarkReached(const FluidParticle* particles, int count);

    /// Places the points from the polygon collider.
    void Start() override;
    /// Marks with the liquid's particles of this frame.
    void Update() override;
    void ReadFields(FieldReader& f) override;

private:
    /// round(10 / local scale x) with half to even; 0 when that is not a usable number.
    int CellSize() const;

    std::unordered_map<int, std::vector<Vec2>> _grid;
    std::array<CellPos, 9> _cellIndicesToCheckForParticle{
        CellPos{0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
};
