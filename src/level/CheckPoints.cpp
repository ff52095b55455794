/*
 * Measures how much of an outline the liquid has touched. Start spreads points along the
 * collider's paths and files them in a hash grid by cell. Each Update takes the particles into the
 * same local space and removes the cells around them, lowering the undone count. Progress is
 * derived from the two counts alone.
 */
#include "level/CheckPoints.h"
#include <cstdint>
#include "common/UtilsGeometry.h"
#include "fluid/Fluid.h"
#include "fluid/IFluidController.h"
#include "native/FluidPlugin.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {
// Rounds half to even into an int; values beyond the int range give INT32_MIN, as the game's original
// platform does for parked particles far outside the level.
int RoundToIntSafe(float v) {
    double r = std::nearbyint((double)v);
    // Written as a negated range so that NaN, which fails every comparison, also ends up as
    // INT32_MIN.
    if (!(r >= (double)INT32_MIN && r <= (double)INT32_MAX)) return INT32_MIN;
    return (int)r;
}
} // namespace

float CheckPoints::Progress() const {
    if (CheckPointsCount == 0 || UndoneCheckpointsCount == 0) return 1;
    return 1 - (float)UndoneCheckpointsCount / (float)CheckPointsCount;
}

int CheckPoints::ProgressInPercents() const {
    if (CheckPointsCount == 0 || UndoneCheckpointsCount == 0) return 100;
    return Mathf::RoundToInt(Progress() * 100);
}

// Scale 1 gives cells of 10 and scale 0.5 cells of 20. A scale of 20 or more rounds to 0, which
// GetCellPos handles as a special case.
int CheckPoints::CellSize() const {
    const int size = RoundToIntSafe(10 / transform()->localScale().x);
    return size == INT32_MIN ? 0 : size;
}

CellPos CheckPoints::GetCellPos(Vec2 p) const {
    const int size = CellSize();
    // Avoids dividing by zero; all points then share one cell.
    if (size == 0) return {0, 0};
    // int64 so that INT32_MIN / -1 cannot trap; the quotient is truncated toward zero.
    return {(int)((int64_t)RoundToIntSafe(p.x) / size), (int)((int64_t)RoundToIntSafe(p.y) / size)};
}

int CheckPoints::GetCellIndex(int x, int y) {
    // Unsigned arithmetic makes the wrap well defined. Cell (2, 3) gives 3 + 20000000 + 1000 =
    // 20001003.
    return (int)((uint32_t)y + (uint32_t)x * 10000000u + 1000u);
}

void CheckPoints::AddCheckPoint(Vec2 p) {
    ++CheckPointsCount;
    _grid[GetCellIndex(GetCellPos(p))].push_back(p);
}

void CheckPoints::PlaceCheckPoints(const std::vector<std::vector<Vec2>>& paths) {
    CheckPointsCount = 0;
    _grid.clear();
    for (size_t path = 1; path < paths.size(); ++path) {
        const std::vector<Vec2>& points = paths[path];
        if (points.size() <= 3) continue;
        for (size_t i = 0; i < points.size(); ++i) {
            // The modulo joins the last point to the first, closing the outline.
            const Vec2 p = points[i], d = points[(i + 1) % points.size()] - p;
            AddCheckPoint(p);
            const float length = d.magnitude();
            if (length <= minDistance) continue;
            const int n = Mathf::RoundToInt(length / minDistance);
            // The `n` extra points split the edge into n + 1 equal parts. With length 20 and
            // spacing 5, n is 4 and the step 4, giving points at 4, 8, 12 and 16; the far corner
            // is added by the next round.
            const Vec2 step = d / length * (length / (n + 1));
            for (int k = 1; k <= n; ++k) AddCheckPoint(p + step * (float)k);
        }
    }
    UndoneCheckpointsCount = CheckPointsCount;
}

void CheckPoints::MarkReached(const FluidParticle* particles, int count) {
    if (_grid.empty()) return;
    const Transform* t = transform();
    const Vec2 origin = t->position().xy();
    // The negative sign undoes the object's rotation. Together with the origin and scale it takes
    // particles into the space the points were placed in.
    const float radians = t->eulerAngles().z * -kDeg2Rad;
    const float scale = t->localScale().x;
    for (int i = 0; i < count; ++i) {
        const Vec2 world{particles[i].pos.x, particles[i].pos.y};
        const CellPos c = GetCellPos(Utils::rotateVector2(world - origin, {0, 0}, radians) / scale);
        for (const CellPos& o : _cellIndicesToCheckForParticle) {
            // Added as unsigned because a far-off particle can sit at the edge of the int range,
            // where a signed sum could overflow.
            auto it = _grid.find(GetCellIndex((int)((uint32_t)c.x + (uint32_t)o.x), (int)((uint32_t)c.y + (uint32_t)o.y)));
            if (it == _grid.end()) continue;
            // The whole cell counts at once, and erasing it keeps later particles from subtracting
            // it again.
            UndoneCheckpointsCount -= (int)it->second.size();
            _grid.erase(it);
        }
    }
}

void CheckPoints::Start() {
    std::vector<std::vector<Vec2>> paths;
    // Without a collider no points are placed, and the progress reads as complete.
    if (auto* collider = GetComponent<PolygonCollider2D>())
        for (int i = 0; i < collider->pathCount(); ++i) paths.push_back(collider->GetPath(i));
    PlaceCheckPoints(paths);
}

void CheckPoints::Update() {
    if (Fluid* fluid = IFluidController::Instance().GetFluid()) MarkReached(fluid->particles.data(), fluid->particlesCount);
}

void CheckPoints::ReadFields(FieldReader& f) { f.Read("minDistance", minDistance); }
