/*
 * Tests the level items one by one: what makes each collect, and what it shows while it fills,
 * bursts, blows or spins. Most tests skip the physics and call an item's contact methods directly
 * with chosen particle ids, so the number of contacts in a step is exact. The fixture's particles
 * supply the ids and colours for this. Frames are then run for what takes time, such as a fly's
 * burst or a key's flight, at 60 a second.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "GameSceneTest.h"
#include "level/Crystal.h"
#include "level/Fly.h"
#include "level/HiddenCoin.h"
#include "level/Key.h"
#include "level/Star.h"
#include "level/Wind.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "rendering/HiddenSprite.h"
#include "rendering/LevelShape.h"
#include "rendering/WindStreaks.h"

namespace {
/// One fluid step as the liquid reports it: start, one contact per listed particle, end.
void Step(ISpecialFluidCollider& item, const std::vector<int>& pids) {
    // The start and end calls bracket each step, since items that count per step judge the
    // contacts between them.
    item.OnStartSpecialCollisions();
    for (int pid : pids) item.OnCollideWithParticle(pid, nullptr);
    item.OnEndSpecialCollisions();
}
// Consecutive ids starting at from: Range(20, 9) gives 20 to 28.
std::vector<int> Range(int from, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(from + i);
    return v;
}
} // namespace

// Particle ids follow the order of adding, so 0 to 19 have colour 0 and 20 to 39 have colour 1.
// They start at y = 200, far above the items, which leaves the contacts to Step.
class ItemTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // 20 particles of colour 0, then 20 of colour 1.
        for (int i = 0; i < 40; ++i) fluid->AddParticle({-200.0f + 5 * (float)i, 200}, {0, 0}, i < 20 ? 0 : 1, false);
    }
};

TEST_F(ItemTest, EachItemCollectsAtItsThreshold) {
    Frames(1);
    // Many steps just under the threshold never collect; one step at it does.
    Star* star = AddItem<Star>("Coin", {0, 0});
    star->colorID = 1;
    // 180 matching contacts in total, but never more than nine in one step: a coin does not add up
    // over steps.
    for (int s = 0; s < 20; ++s) Step(*star, Range(20, 9));
    Step(*star, Range(0, 20));
    EXPECT_FALSE(star->Collected) << "other colours do not count";
    Step(*star, Range(20, 10));
    EXPECT_TRUE(star->Collected);

    Star* blank = AddItem<Star>("Coin without colour", {0, 0});
    Step(*blank, Range(0, 40));
    EXPECT_FALSE(blank->Collected) << "colorID -1 matches no particle";

    HiddenCoin* hidden = AddItem<HiddenCoin>("Hidden", {0, 0});
    // The same rule with a threshold of two particles in a single step.
    for (int s = 0; s < 20; ++s) Step(*hidden, {0});
    EXPECT_FALSE(hidden->Collected);
    Step(*hidden, {0, 1});
    EXPECT_TRUE(hidden->Collected);

    Crystal* crystal = AddItem<Crystal>("Crystal", {0, 0});
    Frames(1);
    crystal->toCollectCount = 50;
    // Unlike the other items, a crystal adds up contacts over steps and counts the same particle
    // again each time. It collects only once the total exceeds toCollectCount.
    for (int s = 0; s < 10; ++s) Step(*crystal, Range(0, 5));
    EXPECT_FALSE(crystal->Collected) << "50 contacts over ten steps";
    Step(*crystal, {0});
    EXPECT_TRUE(crystal->Collected) << "the 51st contact";

    Fly* fly = AddItem<Fly>("Fly", {0, 0});
    for (int s = 0; s < 20; ++s) Step(*fly, Range(0, 4));
    EXPECT_FALSE(fly->isCollecting());
    Step(*fly, Range(0, 5));
    EXPECT_TRUE(fly->isCollecting());
    EXPECT_FALSE(fly->Collected) << "the burst plays first";
    // 1.5 s, enough for the burst's 0.16 s and the second that follows it.
    Frames(90);
    EXPECT_TRUE(fly->Collected);
    EXPECT_FALSE(fly->gameObject()->activeSelf());
}

TEST_F(ItemTest, ACrystalShowsItsFillingOnItsProgressRenderer) {
    Frames(1);
    Crystal* crystal = AddItem<Crystal>("Crystal", {0, 0});
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetParent(crystal->transform(), false);
    auto* renderer = fill->AddComponent<SpriteRenderer>();
    crystal->collectProgress = fill;
    crystal->toCollectCount = 40;
    game->ChangeGameState(GameState::LevelIsPlaying);  // items stand still while the level waits
    // Read below with a default of -1, so a progress of 0 that was really written differs from one
    // that was never set.
    const int progress = Shader::PropertyToID("_Progress");
    Frames(1);
    EXPECT_EQ(renderer->propertyBlock.GetFloat(progress, -1), 0);
    // 30 contacts of the 40 needed give the 0.75 below and leave the crystal uncollected.
    for (int s = 0; s < 3; ++s) Step(*crystal, Range(0, 10));
    Frames(1);
    EXPECT_FLOAT_EQ(renderer->propertyBlock.GetFloat(progress, -1), 0.75f);
    EXPECT_FALSE(crystal->Collected);
}

TEST_F(ItemTest, AWindZoneDrawsItsOutlineAsStreaksAsFastAsItBlows) {
    game->ChangeGameState(GameState::LevelIsPlaying);
    // Two powers show that the streak speed follows the wind and is not a constant.
    for (float power : {10.0f, 40.0f}) {
        GameObject* o = GameObject::Create("Wind");
        o->AddComponent<PolygonCollider2D>()->SetPoints({{-50, -20}, {-50, 20}, {50, 20}, {50, -20}});
        o->AddComponent<LevelShape>();
        Wind* wind = o->AddComponent<Wind>();
        wind->windPower = power;
        Frames(2);
        const auto* streaks = o->GetComponent<WindStreaks>();
        ASSERT_TRUE(streaks && streaks->applied());
        EXPECT_EQ(streaks->speed, Wind::kStreakBaseSpeed + Wind::kStreakSpeedPerPower * power);
        const auto* renderer = o->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->enabled()) << "the zone stays drawn";
        // Both zones share one material although their speeds differ, so the speed must be kept
        // per zone and not written into the material's identity.
        EXPECT_EQ(renderer->sharedMaterial, WindStreaks::SharedMaterial());
    }
}

TEST_F(ItemTest, AHiddenCoinsPictureIsAHiddenSpriteTheLiquidReveals) {
    game->ChangeGameState(GameState::LevelIsPlaying);
    HiddenCoin* coin = AddItem<HiddenCoin>("Hidden", {20, 10});
    // The picture is added after the coin, and the test adds no HiddenSprite itself: the coin has
    // to find the renderer and set that up.
    auto* renderer = coin->gameObject()->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(std::make_shared<Texture2D>(24, 24), {0.5f, 0.5f}, 1);
    Frames(2);
    ASSERT_TRUE(coin->GetComponent<HiddenSprite>());
    EXPECT_EQ(renderer->sharedMaterial, HiddenSprite::SharedMaterial());
    EXPECT_TRUE(renderer->propertyBlock.Has(Shader::PropertyToID("_MaskUV_Rect"))) << "it tells the shader where it is";
}

TEST_F(ItemTest, AFlyBurstsThroughItsAnimatorsExplosionState) {
    Frames(1);
    Fly* fly = AddItem<Fly>("Fly", {0, 0});
    // 20 frames are 0.33 s, more than the quarter second by which a fly may hold its animator
    // back.
    Frames(20);  // past the animator's start delay
    auto* animator = fly->GetComponent<Animator>();
    ASSERT_TRUE(animator) << "a fly without an animator of its own gets the standard one";
    ASSERT_TRUE(animator->enabled());
    auto* renderer = fly->gameObject()->AddComponent<SpriteRenderer>();
    Step(*fly, Range(0, 5));
    EXPECT_TRUE(animator->IsPlaying("fly_explosion"));
    // Nine frames are 0.15 s, just short of the event at 0.16 s; the tenth, at 0.167 s, passes it.
    Frames(9);
    EXPECT_TRUE(renderer->enabled()) << "the burst frames show before the event";
    Frames(1);
    EXPECT_FALSE(renderer->enabled()) << "the state's event at 0.16 s plays the explosion";
    EXPECT_FALSE(fly->Collected);
    // 61 frames are 1.02 s, just over the second between the explosion and the collecting.
    Frames(61);
    EXPECT_TRUE(fly->Collected) << "a second after the explosion";
}

TEST_F(ItemTest, FliesStartTheirAnimatorsAtDifferentTimesWithinAQuarterSecond) {
    Frames(1);
    std::vector<Animator*> animators;
    for (int i = 0; i < 8; ++i) animators.push_back(AddItem<Fly>("Fly", {-140.0f + 40 * (float)i, 0})->GetComponent<Animator>());
    std::set<int> startFrames;
    // 17 frames, or 0.28 s, so that even the longest delay has ended inside the loop.
    for (int frame = 0; frame <= 16; ++frame) {
        Frames(1);
        // Taken by reference, so that a started animator can be cleared in the list. It is then
        // counted only in the frame it was first seen running, and an all-null list means that all
        // have started.
        for (Animator*& a : animators)
            if (a && a->enabled()) {
                startFrames.insert(frame);
                a = nullptr;
            }
    }
    EXPECT_TRUE(std::all_of(animators.begin(), animators.end(), [](Animator* a) { return a == nullptr; }))
        << "every animator runs after 0.25 s";
    EXPECT_GT(startFrames.size(), 1u) << "not all in step";
    EXPECT_GT(*startFrames.rbegin(), 0) << "held back at first";
}

TEST_F(ItemTest, AFlyCollectedBeforeItsFirstFrameStillBursts) {
    Fly* fly = AddItem<Fly>("Fly", {0, 0});
    // No frame has run since the fly was added, so the burst is asked for while its animator may
    // still be held back.
    Step(*fly, Range(0, 5));
    Frames(1);
    EXPECT_TRUE(fly->GetComponent<Animator>()->IsPlaying("fly_explosion")) << "the start delay does not stop the burst";
    Frames(80);
    EXPECT_TRUE(fly->Collected);
}

TEST_F(ItemTest, SpinningCoinStaysWhereTheLevelPutsIt) {
    Star* star = AddItem<Star>("Coin", {30, 40});
    Frames(30);
    const Vec3 p = star->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 30);
    // The height may differ by the bobbing amplitude, with a little room for rounding, while x
    // must not move at all.
    EXPECT_NEAR(p.y, 40, star->moveAmplitude + 1e-3) << "it only bobs";
}

TEST_F(ItemTest, KeysGoToTheCounterAndStopAtThree) {
    Frames(1);
    // From none, from one below the limit and at the limit: the counts become 1, 3 and 3.
    for (int held : {0, 2, 3}) {
        SCOPED_TRACE(held);
        UserProgress::Instance().SetKeysCount(held);
        Key* key = AddItem<Key>("Key", {0, 0});
        Frames(1);
        Step(*key, {0});
        EXPECT_FALSE(key->isCollected()) << "one particle is not enough";
        // Both contacts must fall in one step; the single one in the step before does not carry
        // over.
        Step(*key, {0, 1});
        EXPECT_TRUE(key->isCollected());
        Frames(70);  // the flight to the slot
        EXPECT_EQ(UserProgress::Instance().KeysCount(), std::min(3, held + 1));
    }
    // Dropping the instance makes the next call read the stored progress instead of the count in
    // memory.
    UserProgress::ResetInstance();
    EXPECT_EQ(UserProgress::Instance().KeysCount(), 3) << "the key was saved";
}
