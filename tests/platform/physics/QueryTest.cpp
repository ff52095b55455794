/*
 * Checks what the Physics2D overlap queries and the colliders' own point tests find in small
 * hand-built scenes. The fixture's helpers place colliders, and a query with a ContactFilter2D
 * writes its matches to the caller's array and returns their number. Results come in creation
 * order, so whole lists can be compared. A Transform change is followed by
 * Physics2D::SyncTransforms before the next query, while collider setters are expected to take
 * effect without it.
 */
#include "PhysicsTest.h"

namespace {

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, OverlapCircleFiltersTriggersAndLayers) {
    const int coins = LayerMask::NameToLayer("Coins");
    const int colliders = LayerMask::NameToLayer("Colliders");
    CircleCollider2D* solid = Circle({0, 0}, 5, false, 0);
    CircleCollider2D* trigger = Circle({3, 0}, 5, true, coins);
    CircleCollider2D* line = Circle({-3, 0}, 5, false, colliders);
    Circle({100, 0}, 5);  // far away

    struct Case {
        const char* name;
        ContactFilter2D filter;
        std::vector<Collider2D*> expected;
    };
    ContactFilter2D solidsOnly;
    ContactFilter2D withTriggers;
    withTriggers.useTriggers = true;
    ContactFilter2D fluidMask = withTriggers;
    fluidMask.SetLayerMask(LayerMask::GetMask({"Default", "Colliders"}));
    ContactFilter2D itemsMask = withTriggers;
    itemsMask.SetLayerMask(LayerMask::GetMask({"Coins"}));
    ContactFilter2D coinsNoTriggers;
    coinsNoTriggers.SetLayerMask(1 << coins);
    // Expected lists are in creation order: solid, trigger, line. The mask and the trigger flag
    // must both let a collider pass, so the Coins mask finds the trigger with useTriggers on and
    // nothing with it off.
    const std::vector<Case> cases{
        {"no triggers", solidsOnly, {solid, line}},
        {"all", withTriggers, {solid, trigger, line}},
        {"NoFilter", ContactFilter2D::NoFilter(), {solid, trigger, line}},
        {"Default and Colliders", fluidMask, {solid, line}},
        {"Coins layer", itemsMask, {trigger}},
        {"Coins layer without triggers", coinsNoTriggers, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D* hits[10] = {};
        int n = Physics2D::OverlapCircle({0, 0}, 2, c.filter, hits, 10);
        EXPECT_EQ(std::vector<Collider2D*>(hits, hits + n), c.expected);
    }
}

TEST_F(QueryTest, ResultsComeInCreationOrderAndRespectCapacity) {
    // Created in a scattered order of positions so the broadphase tree order differs from creation order.
    std::vector<Collider2D*> made;
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 share no factor, so the x values -15 to 14 come up once each, starting -15, -8,
        // -1. No centre is more than 16 from the origin, so circles of radius 20 all cover the
        // query point.
        float x = (float)((i * 7) % 30) - 15;
        made.push_back(Circle({x, (float)((i * 11) % 5)}, 20));
    }
    // Moving some around reshuffles the tree; the order of results must not change.
    made[3]->transform()->SetPosition({4, 1, 0});
    made[17]->transform()->SetPosition({-9, 2, 0});
    Physics2D::SyncTransforms();

    Collider2D* hits[30] = {};
    int n = Physics2D::OverlapCircle({0, 0}, 1, ContactFilter2D{}, hits, 30);
    ASSERT_EQ(n, 30);
    EXPECT_EQ(std::vector<Collider2D*>(hits, hits + n), made);

    // Four slots but a capacity of 3: the last slot is a guard that must stay null.
    Collider2D* few[4] = {};
    ASSERT_EQ(Physics2D::OverlapCircle({0, 0}, 1, ContactFilter2D{}, few, 3), 3);
    EXPECT_EQ(few[3], nullptr) << "wrote past the capacity";
    EXPECT_EQ(std::vector<Collider2D*>(few, few + 3), std::vector<Collider2D*>(made.begin(), made.begin() + 3));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, ContactFilter2D{}, few, 0), 0);
}

TEST_F(QueryTest, OverlapCircleIsExactNotJustBoundingBoxes) {
    // The L's bounding box covers (60, 60), its shape does not; a polygon with several fixtures counts once.
    PolygonCollider2D* ell = Polygon({0, 0}, Ell());
    ASSERT_GT(ell->shapeCount(), 1);
    Collider2D* hits[4] = {};
    EXPECT_EQ(Physics2D::OverlapCircle({60, 60}, 5, ContactFilter2D{}, hits, 4), 0);
    // The foot's top is at y = 20. A circle of radius 5 centred at y = 24 is 4 away and touches
    // it; at y = 26 it is 6 away and misses.
    EXPECT_EQ(Physics2D::OverlapCircle({60, 24}, 5, ContactFilter2D{}, hits, 4), 1);
    EXPECT_EQ(Physics2D::OverlapCircle({20, 20}, 30, ContactFilter2D{}, hits, 4), 1);
    EXPECT_EQ(hits[0], ell);
    EXPECT_EQ(Physics2D::OverlapCircle({60, 26}, 5, ContactFilter2D{}, hits, 4), 0);
}

TEST_F(QueryTest, ClosestPointInsideAndOutside) {
    PolygonCollider2D* ell = Polygon({1000, 0}, Ell());
    CircleCollider2D* circle = Circle({0, 0}, 10);
    BoxCollider2D* box = Box({0, 500}, {40, 20});
    box->SetOffset({10, 0});  // spans x -10..30, y 490..510
    struct Case {
        const char* name;
        Collider2D* collider;
        Vec2 query, expected;
    };
    // For the circle, (30, 40) is 50 from the centre, so a radius of 10 scales it by 10/50 to (6,
    // 8). In the notch, (1025, 30) is 5 from the arm's side at x = 1020 and 10 from the foot's top
    // at y = 20, so the arm wins.
    const std::vector<Case> cases{
        {"inside polygon", ell, {1010, 50}, {1010, 50}},
        {"outside polygon, above the foot", ell, {1060, 30}, {1060, 20}},
        {"outside polygon, in the notch: nearer the arm than the foot", ell, {1025, 30}, {1020, 30}},
        {"outside polygon, beyond a corner", ell, {1110, -10}, {1100, 0}},
        {"inside circle", circle, {3, -4}, {3, -4}},
        {"outside circle", circle, {30, 40}, {6, 8}},
        {"inside box", box, {25, 505}, {25, 505}},
        {"outside box, left", box, {-20, 500}, {-10, 500}},
        {"outside box, corner", box, {40, 520}, {30, 510}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 p = c.collider->ClosestPoint(c.query);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        // A point inside comes back unchanged, so query == expected is true for just the inside
        // cases, where OverlapPoint must agree.
        EXPECT_EQ(c.collider->OverlapPoint(c.query), c.query == c.expected);
    }
}

TEST_F(QueryTest, OverlapPointSkipsEdgesAndFilters) {
    PolygonCollider2D* ell = Polygon({0, 0}, Ell());
    auto* edge = At("edge", {0, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-50, 10}, {50, 10}});
    CircleCollider2D* trigger = Circle({10, 10}, 3, true);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 50}), ell);
    EXPECT_EQ(Physics2D::OverlapPoint({60, 60}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-30, 10}), nullptr) << "an edge contains no point";
    Collider2D* hits[4] = {};
    // The edge also runs through (10, 10) but is not counted: the two hits are the L and the
    // trigger, and the default filter then leaves the L alone.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 10}, ContactFilter2D::NoFilter(), hits, 4), 2);
    EXPECT_EQ(hits[1], trigger);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 10}, ContactFilter2D{}, hits, 4), 1);
    // The edge is still found by circles that touch it.
    EXPECT_EQ(Physics2D::OverlapCircle({-30, 12}, 3, ContactFilter2D{}, hits, 4), 1);
    EXPECT_EQ(hits[0], edge);
}

TEST_F(QueryTest, DisabledOrUnsimulatedCollidersAreNotFound) {
    CircleCollider2D* c = Circle({0, 0}, 5);
    auto found = [] { return Physics2D::OverlapCircle({0, 0}, 1); };
    EXPECT_EQ(found(), c);
    c->SetEnabled(false);
    EXPECT_EQ(found(), nullptr);
    EXPECT_EQ(c->shapeCount(), 0);
    EXPECT_EQ(c->ClosestPoint({20, 0}), Vec2(20, 0)) << "no fixtures: the point comes back unchanged";
    c->SetEnabled(true);
    EXPECT_EQ(found(), c);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(found(), nullptr);
    c->gameObject()->SetActive(true);
    // The body joins an object whose collider already exists and must take it over. No frame runs
    // here, so the body cannot fall away from the query point.
    auto* body = c->gameObject()->AddComponent<Rigidbody2D>();
    EXPECT_EQ(c->attachedRigidbody(), body);
    body->SetSimulated(false);
    EXPECT_EQ(found(), nullptr);
    body->SetSimulated(true);
    EXPECT_EQ(found(), c);
}

TEST_F(QueryTest, MovingRotatingAndScalingATransformMovesTheFixtures) {
    BoxCollider2D* box = Box({0, 0}, {10, 2});
    Transform* t = box->transform();
    t->SetPosition({100, 50, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({104, 50}), box);

    // Unturned, the box spans x 95 to 105 and y 49 to 51; a quarter turn makes that x 99 to 101
    // and y 45 to 55. So (104, 50) drops out and (100, 54) comes in.
    t->SetEulerAngles({0, 0, 90});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({104, 50}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({100, 54}), box);

    t->SetLocalScale({1, 3, 1});  // 10 x 6 before the turn: 6 wide, 10 tall after it
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({102.5f, 50}), box);
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 100, 1e-3f);
    EXPECT_NEAR(b.extents.x, 3, 0.05f);
    EXPECT_NEAR(b.extents.y, 5, 0.05f);

    // A parent's move reaches a child collider too.
    GameObject* parent = At("parent", {0, 0});
    // The parent stands at the origin, so the box stays at (100, 50) when attached. Moving the
    // parent down 50 puts the box's centre at (100, 0), and y = 4 is within its half height of 5.
    t->SetParent(parent->transform(), true);
    parent->transform()->SetPosition({0, -50, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({100, 4}), box);
}

TEST_F(QueryTest, ChangingShapeSettingsRebuildsFixtures) {
    CircleCollider2D* c = Circle({0, 0}, 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 4}), nullptr);
    c->SetRadius(5);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 4}), c);
    c->SetOffset({0, 10});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 14}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

    PolygonCollider2D* p = Polygon({500, 0}, {{0, 0}, {10, 0}, {10, 10}});
    // The count goes up before path 1 is set. That square lies at x 520 to 530 in the world, clear
    // of the triangle in path 0, so a hit at (525, 5) proves the second path has fixtures.
    p->SetPathCount(2);
    p->SetPath(1, {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    EXPECT_EQ(p->pathCount(), 2);
    EXPECT_EQ(p->GetPath(1).size(), 4u);
    EXPECT_EQ(Physics2D::OverlapPoint({525, 5}), p);
    p->SetPathCount(0);
    EXPECT_EQ(p->shapeCount(), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({525, 5}), nullptr);
}

TEST_F(QueryTest, APieceOfPointsOnOneLineIsLeftOut) {
    // Four points of a long straight stroke's border, one line to float precision: the hull Box2D builds
    // from them runs past its vertex limit.
    PolygonCollider2D* sliver =
        Polygon({0, 0}, {{45.0830688f, 178.916794f}, {-20.3015518f, 61.7904701f}, {-1.07078004f, 96.2393799f},
                         {37.3907509f, 165.137207f}});
    EXPECT_EQ(sliver->shapeCount(), 0);
    PolygonCollider2D* thin = Polygon({0, 0}, {{0, 0}, {100, 0}, {100, 0.1f}, {0, 0.1f}});
    EXPECT_GT(thin->shapeCount(), 0) << "a tenth of a unit is still a shape";
}

TEST_F(QueryTest, SelfCrossingOutlineStillCollidesByItsEdges) {
    Log::SetQuiet(true);
    PolygonCollider2D* bowTie = Polygon({0, 0}, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    Log::SetQuiet(false);
    // Triangulator::Triangulate refuses a bow tie, so the collider has one shape for each of the
    // four outline edges instead. The circle below is centred 0.5 to the right of the edge at x =
    // 10 and has radius 1, so it touches.
    EXPECT_EQ(bowTie->shapeCount(), 4);
    Collider2D* hits[2] = {};
    EXPECT_EQ(Physics2D::OverlapCircle({10.5f, 5}, 1, ContactFilter2D{}, hits, 2), 1);
    EXPECT_NEAR(bowTie->ClosestPoint({12, 5}).x, 10, 1e-4f);
    EXPECT_EQ(bowTie->GetPath(0).size(), 4u) << "the outline the game reads is untouched";
}

} // namespace
