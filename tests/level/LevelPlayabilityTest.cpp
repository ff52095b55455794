/*
 * Builds small levels from walls, taps and flies under the fixture's root and compares the texts
 * that LevelPlayability::Problems returns for them.
 */
#include <string>
#include "GameSceneTest.h"
#include "fluid/PointEmitter.h"
#include "level/Fly.h"
#include "level/LevelPlayability.h"
#include "platform/physics/BoxCollider2D.h"

namespace {

class LevelPlayabilityTest : public GameSceneTest {
protected:
    void AddWall(const char* name, Vec2 at, Vec2 size) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(root->transform());
        o->transform()->SetPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>()->SetSize(size);
    }
    void AddTap(Vec2 at) {
        GameObject* o = GameObject::Create("Tap");
        o->transform()->SetParent(root->transform());
        o->transform()->SetPosition({at.x, at.y, 0});
        // The tap is off, yet the playable level below relies on it: a tap counts as pouring even
        // when it does not start open.
        o->AddComponent<PointEmitter>()->emit = false;
    }
    // Joining keeps the order, so the tests also fix the sequence in which problems are reported.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines) all += l + "; ";
        return all;
    }
};

TEST_F(LevelPlayabilityTest, SaysWhyALevelCannotBeWon) {
    EXPECT_EQ(Joined(LevelPlayability::Problems(*root)), "the level holds no objects; ");
    AddWall("Floor", {0, -200}, {300, 40});
    EXPECT_EQ(Joined(LevelPlayability::Problems(*root)), "no fly to burst; no tap pours liquid; ");
    // The floor is 300 by 40 around (0, -200), so it covers x -150 to 150 and y -220 to -180. The
    // tap at its centre and the fly at (100, -190) both lie within.
    AddTap({0, -200});
    AddItem<Fly>("Fly", {100, -190});
    EXPECT_EQ(Joined(LevelPlayability::Problems(*root)),
              "the tap \"Tap\" is inside the wall \"Floor\"; the fly \"Fly\" is inside the wall \"Floor\"; ");
}

TEST_F(LevelPlayabilityTest, APlayableLevelHasNothingToSay) {
    AddWall("Floor", {0, -200}, {300, 40});
    AddTap({0, 100});
    AddItem<Fly>("Fly", {100, 0});
    EXPECT_TRUE(LevelPlayability::Problems(*root).empty());
}

} // namespace
