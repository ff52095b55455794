/*
 * Checks how a region's outline becomes checkpoints and how liquid particles tick them off.
 * Outline paths are split into points, the points are grouped by grid cell, and a particle clears
 * its own cell and the neighbouring ones. Most tests call PlaceCheckPoints and then MarkReached by
 * hand and read the counts and progress; the last one lets Start take the paths from a collider.
 * The cell size depends on the object's scale, so the transform has to be set before the points
 * are placed.
 */
#include <gtest/gtest.h>
#include <climits>
#include "platform/engine/EngineContext.h"
#include "level/CheckPoints.h"
#include "native/FluidPlugin.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace {
using Paths = std::vector<std::vector<Vec2>>;

// Value initialisation zeroes every field other than the position.
FluidParticle At(float x, float y) {
    FluidParticle p{};
    p.pos = {x, y};
    return p;
}

class CheckPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = SceneManager::CreateScene("checkpoints_test");
        object = GameObject::Create("region", scene);
        cp = object->AddComponent<CheckPoints>();
    }
    void TearDown() override { EngineContext::Reset(); }
    GameObject* object = nullptr;
    CheckPoints* cp = nullptr;
};

TEST_F(CheckPointsTest, CellKeysWrapIn32Bits) {
    // The key is x * 10000000 + y + 1000, so (2, -3) gives 20000000 - 3 + 1000 = 20000997.
    EXPECT_EQ(CheckPoints::GetCellIndex(0, 0), 1000);
    EXPECT_EQ(CheckPoints::GetCellIndex(2, -3), 20000997);
    EXPECT_EQ(CheckPoints::GetCellIndex(300, 5), -1294966291);  // 3000001005 - 2^32
    EXPECT_EQ(CheckPoints::GetCellIndex(CellPos{-1, 0}), -9999000);
}

TEST_F(CheckPointsTest, CellOfAPointRoundsThenTruncates) {
    // The cell size is 10 / scale, rounded. Because the division truncates toward zero, cell 0 is
    // wider than the others: at scale 1 it takes rounded coordinates from -9 to 9.
    struct Case {
        float scale;
        Vec2 p;
        CellPos cell;
    } cases[] = {
        {1, {-14.6f, 25.5f}, {-1, 2}},   // round(-14.6) = -15, -15 / 10 truncates to -1; 25.5 rounds to even 26
        {1, {24.5f, -5}, {2, 0}},         // 24.5 -> 24; -5 / 10 truncates toward zero
        {1, {9.6f, 10}, {1, 1}},
        {0.3f, {40, -40}, {1, -1}},       // size round(33.3) = 33
        {4, {5, 3}, {2, 1}},              // size round(2.5) = 2 (half to even)
        {20, {500, 500}, {0, 0}},         // size round(0.5) = 0: everything in one cell
        {1, {3e10f, 0}, {INT_MIN / 10, 0}},  // beyond the int range
    };
    for (const auto& c : cases) {
        object->transform()->SetLocalScale({c.scale, c.scale, 1});
        EXPECT_EQ(cp->GetCellPos(c.p), c.cell) << c.scale << " " << c.p.x << ", " << c.p.y;
    }
}

TEST_F(CheckPointsTest, OnlyPathsAfterTheFirstWithMoreThanThreePoints) {
    // The first path is skipped whatever its size, so this square yields no points. Progress is
    // then defined as complete, which avoids dividing zero by zero.
    cp->PlaceCheckPoints({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}});
    EXPECT_EQ(cp->CheckPointsCount, 0);
    EXPECT_EQ(cp->Progress(), 1);
    EXPECT_EQ(cp->ProgressInPercents(), 100);
    // The empty path fills the skipped first position, so the triangle is rejected for its three
    // points and not for its place in the list.
    cp->PlaceCheckPoints({{}, {{0, 0}, {100, 0}, {0, 100}}});
    EXPECT_EQ(cp->CheckPointsCount, 0);
}

TEST_F(CheckPointsTest, EdgesAreSplitByMinDistance) {
    // Edges of 12 get two extra points (at 4 and 8); the edges of 3 none.
    cp->PlaceCheckPoints({{}, {{0, 0}, {12, 0}, {12, 3}, {0, 3}}});
    EXPECT_EQ(cp->CheckPointsCount, 4 + 2 + 2);
    EXPECT_EQ(cp->UndoneCheckpointsCount, 8);
    EXPECT_FLOAT_EQ(cp->Progress(), 0);
}

TEST_F(CheckPointsTest, ParticlesMarkTheirCellAndItsNeighbours) {
    // Size-10 cells: points in cells (0,0), (1,0), (3,0) and (0,3).
    cp->minDistance = 1000;
    // No edge is as long as minDistance, so none is split and the four corners are the only
    // points.
    cp->PlaceCheckPoints({{}, {{5, 5}, {15, 5}, {35, 5}, {5, 35}}});
    ASSERT_EQ(cp->CheckPointsCount, 4);
    // Exactly on the border between cells 0 and 1: rounds into cell 1 and reaches cell 0 as a neighbour.
    const FluidParticle onBorder[] = {At(10, 5)};
    // The particle falls in cell (1, 0). Its neighbours include (0, 0) but not (3, 0), two cells
    // away, or (0, 3), so two of the four points remain.
    cp->MarkReached(onBorder, 1);
    EXPECT_EQ(cp->UndoneCheckpointsCount, 2);
    EXPECT_FLOAT_EQ(cp->Progress(), 0.5f);
    EXPECT_EQ(cp->ProgressInPercents(), 50);
    // Reached cells are gone: the same particle again changes nothing.
    cp->MarkReached(onBorder, 1);
    EXPECT_EQ(cp->UndoneCheckpointsCount, 2);
    // The first particle is in cell (4, 0) and clears (3, 0) as a neighbour. The second has x =
    // -5, which truncates to 0, so it is in cell (0, 3) itself.
    const FluidParticle rest[] = {At(44, 0), At(-5, 30)};
    cp->MarkReached(rest, 2);
    EXPECT_EQ(cp->UndoneCheckpointsCount, 0);
    EXPECT_EQ(cp->Progress(), 1);
}

TEST_F(CheckPointsTest, ParticlesAreTakenIntoTheObjectsFrame) {
    // Rotated a quarter turn, at (100, 0), scaled by 2 (cells of 5 local units).
    object->transform()->SetPosition({100, 0, 0});
    object->transform()->SetLocalEulerAngles({0, 0, 90});
    object->transform()->SetLocalScale({2, 2, 1});
    cp->minDistance = 1000;
    cp->PlaceCheckPoints({{}, {{50, 0}, {-50, 0}, {0, 50}, {0, -50}}});
    // Local (50, 0) is world (100, 100).
    const FluidParticle p[] = {At(100, 100)};
    // Going back to local space, subtracting the position gives (0, 100), undoing the quarter turn
    // gives (100, 0), and halving gives (50, 0), the first corner.
    cp->MarkReached(p, 1);
    EXPECT_EQ(cp->UndoneCheckpointsCount, 3);
    EXPECT_EQ(cp->ProgressInPercents(), 25);
}

TEST_F(CheckPointsTest, PercentRoundsHalfToEven) {
    // 8 points, 1 reached: 12.5 % shows as 12.
    cp->minDistance = 1000;
    // The points are 100 units apart, ten cells, so one particle cannot reach two of them.
    cp->PlaceCheckPoints({{}, {{5, 5}, {105, 5}, {205, 5}, {305, 5}, {405, 5}, {505, 5}, {605, 5}, {705, 5}}});
    const FluidParticle p[] = {At(5, 5)};
    cp->MarkReached(p, 1);
    EXPECT_FLOAT_EQ(cp->Progress(), 0.125f);
    EXPECT_EQ(cp->ProgressInPercents(), 12);
}
} // namespace

namespace {
// The paths are set before Start reads them. The large outer square adds nothing, and the 12 by 3
// rectangle gives 4 corners plus 2 points on each long edge.
TEST(CheckPointsScene, StartPlacesPointsFromThePolygonCollider) {
    Scene* scene = SceneManager::CreateScene("checkpoints_collider");
    GameObject* o = GameObject::Create("region", scene);
    auto* collider = o->AddComponent<PolygonCollider2D>();
    collider->SetPathCount(2);
    collider->SetPath(0, {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}});
    collider->SetPath(1, {{0, 0}, {0, 3}, {12, 3}, {12, 0}});
    auto* cp = o->AddComponent<CheckPoints>();
    cp->Start();
    EXPECT_EQ(cp->CheckPointsCount, 8);
    EXPECT_EQ(cp->UndoneCheckpointsCount, 8);
    EngineContext::Reset();
}
} // namespace
