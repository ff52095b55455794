// A small level drawn for real: ground pieces and the item sprites at phone scale, over the paper
// background. The frame is kept in the temp folder for a look by eye.

#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include "../../platform/physics/PhysicsTest.h"
#include "../../platform/render/OffscreenApp.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VectorArt.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Material.h"
#include "rendering/BackgroundWithPattern.h"
#include "rendering/LevelShape.h"
#include "rendering/ProgressFill.h"
#include "rendering/WindStreaks.h"

namespace {

// 360 × 640 pixels showing the game's 320 × 568 world units (1.127 pixels per unit, a small phone).
class LevelArtRender : public PhysicsTest {
protected:
    static constexpr int kWidth = 360, kHeight = 640;
    const ColorF kPaper{0xF5 / 255.f, 0xF0 / 255.f, 0xE3 / 255.f, 1};

    void SetUp() override {
        PhysicsTest::SetUp();
        if (!InitOffscreenApp(kWidth, kHeight)) GTEST_SKIP() << "no GL context here";
        Graphics::Install();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 284;
        camera->backgroundColor = kPaper;
        camera->transform()->SetPosition({0, 0, -10});
    }
    void TearDown() override {
        Graphics::Shutdown();
        PhysicsTest::TearDown();
    }

    LevelShape* Piece(const char* name, std::vector<Vec2> outline, ColorF fill) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<PolygonCollider2D>()->SetPoints(std::move(outline));
        auto* shape = o->AddComponent<LevelShape>();
        shape->fillColor = fill;
        return shape;
    }
    void Item(const char* art, Vec2 at, float size) {
        GameObject* o = GameObject::Create(art);
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = VectorArt::LoadArtSprite(art, 128, size);
        r->sortingOrder = 10;
        ASSERT_TRUE(r->sprite) << art;
    }
    ColorF At(Vec2 world) {
        const Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        const auto p = Screenshot::ReadPixels((int)s.x, (int)s.y, 1, 1);
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    }
    static bool Near(ColorF a, ColorF b) {
        return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
    }

    Camera* camera = nullptr;
};

TEST_F(LevelArtRender, PiecesShowFillAndBandAndItemsSitOnTop) {
    const ColorF ground = LevelShape().fillColor, band = LevelShape().outlineColor;
    Piece("Floor", {{-160, -284}, {160, -284}, {160, -220}, {40, -200}, {-60, -230}, {-160, -210}}, ground);
    // A concave ledge: an upturned hook the liquid can pool in.
    LevelShape* hook = Piece("Hook", {{-120, -40}, {0, -40}, {20, 10}, {5, 10}, {-10, -25}, {-110, -25}, {-110, 0}, {-120, 0}},
                             {0.95f, 0.62f, 0.35f, 1});
    hook->outlineWidth = 4;
    Piece("Wall", {{130, -220}, {160, -220}, {160, 200}, {130, 180}}, ground);
    Item("tap", {-100, 230}, 36);
    Item("fly", {60, 120}, 34);
    Item("fly_burst_1", {110, 60}, 34);
    Item("fly_burst_2", {60, 40}, 34);
    Item("coin", {-60, 60}, 26);
    Item("hidden_coin", {-20, 100}, 26);
    Item("key", {-100, 130}, 28);
    Item("crystal", {90, -120}, 30);
    Frames(1);

    EXPECT_TRUE(Near(At({0, -260}), ground));         // inside the floor
    EXPECT_TRUE(Near(At({0, -282.5f}), band));        // the floor's band at its bottom edge
    EXPECT_TRUE(Near(At({-60, -32.5f}), {0.95f, 0.62f, 0.35f, 1}));  // the hook's fill between its bands
    EXPECT_TRUE(Near(At({-60, -38}), band));
    EXPECT_TRUE(Near(At({-60, 0}), kPaper));          // above the hook: background
    EXPECT_FALSE(Near(At({60, 120}), kPaper));        // the fly is drawn
    EXPECT_TRUE(Screenshot::Write(::testing::TempDir() + "pourline_level_art.png"));
}

TEST_F(LevelArtRender, AProgressFillRisesFromTheBottomOfItsPictureToTheProgress) {
    // A plain square picture, so every height of it can hold the fill.
    GameObject* o = GameObject::Create("Fill");
    auto* r = o->AddComponent<SpriteRenderer>();
    auto texture = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {1, 1, 1, 1});
    texture->Apply();
    r->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 4.0f / 100);  // 100 world units a side
    ProgressFill* fill = o->AddComponent<ProgressFill>();
    const ColorF tint{0.2f, 0.4f, 0.9f, 1};
    r->propertyBlock.SetColor("_FillColor", tint);
    Frames(1);
    EXPECT_TRUE(Near(At({0, -40}), kPaper)) << "empty until the first report";

    r->propertyBlock.SetFloat("_Progress", 0.5f);
    Frames(1);
    EXPECT_TRUE(Near(At({0, -40}), tint));   // low in the picture: filled
    EXPECT_TRUE(Near(At({30, -10}), tint));
    EXPECT_TRUE(Near(At({0, 20}), kPaper));  // above the level: nothing
    EXPECT_TRUE(Near(At({0, 45}), kPaper));

    r->propertyBlock.SetFloat("_Progress", 2.0f);  // past full (the crystal counts on): full, no more
    Frames(1);
    EXPECT_TRUE(Near(At({0, 40}), tint));
    EXPECT_TRUE(Near(At({0, 60}), kPaper));
    EXPECT_EQ(fill->fillColor.a, ProgressFill().fillColor.a);
}

TEST_F(LevelArtRender, AWindZoneIsDrawnAsStreaksThatMoveAlongItsAxisAndFadeAtItsEdges) {
    // A zone turned 90°: its streaks must run up the screen.
    LevelShape* zone = Piece("Wind", {{-100, -60}, {-100, 60}, {100, 60}, {100, -60}}, {0.61f, 0.8f, 0.92f, 0.25f});
    zone->outlineWidth = 0;
    zone->transform()->SetEulerAngles({0, 0, 90});
    zone->gameObject()->AddComponent<WindStreaks>()->speed = 60;
    auto column = [&](float x) {  // a column of the screen along the zone's (turned) axis
        std::vector<ColorF> c;
        for (float y = -90; y <= 90; y += 1) c.push_back(At({x, y}));
        return c;
    };
    auto streaked = [&](const std::vector<ColorF>& c) {
        int n = 0;
        for (const ColorF& p : c) n += p.b - p.r > 0.2f;  // clearly blue, not the paper
        return n;
    };
    Frames(1);
    ASSERT_TRUE(zone->GetComponent<WindStreaks>()->applied());
    int best = 0;
    std::vector<ColorF> before;
    float bestX = 0;
    for (float x = -55; x <= 55; x += 1) {  // the lane with the most streak in it
        const int n = streaked(column(x));
        if (n > best) best = n, bestX = x, before = column(x);
    }
    EXPECT_GT(best, 10) << "a streak runs along the axis";
    Frames(20);
    EXPECT_NE(column(bestX), before) << "the streaks move";
    EXPECT_TRUE(Near(At({0, 99.5f}), kPaper)) << "faded out at the zone's end";
    EXPECT_TRUE(Near(At({0, 130}), kPaper)) << "nothing outside";
    EXPECT_TRUE(Screenshot::Write(::testing::TempDir() + "pourline_wind_zone.png"));
}

TEST_F(LevelArtRender, ThePapersPatternCoversTheViewWithFaintDotsLaidInWorldUnits) {
    GameObject* o = GameObject::Create("Paper");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(std::make_shared<Texture2D>(10, 10), {0.5f, 0.5f}, 1);  // 10 units a side
    r->color = {0.17f, 0.13f, 0.25f, 0.5f};  // stronger than the game's, to measure
    auto* background = o->AddComponent<BackgroundWithPattern>();
    background->bg = r;
    background->bgMaterial = Material::Create("PaperPattern");
    Frames(1);
    const float viewWidth = 2 * 284.0f * kWidth / kHeight;
    EXPECT_NEAR(o->transform()->localScale().x, viewWidth / 10, 1e-3f) << "stretched over the view";
    EXPECT_NEAR(o->transform()->localScale().y, 2 * 284.0f / 10, 1e-3f);
    EXPECT_EQ(r->sharedMaterial, background->bgMaterial);
    for (Vec2 dot : {Vec2{0, 0}, Vec2{14, 0}, Vec2{-140, 266}}) {  // the grid is 14 units, from the origin
        const ColorF c = At(dot);
        EXPECT_LT(c.r, kPaper.r - 0.05f) << dot.x << ", " << dot.y;
    }
    for (Vec2 between : {Vec2{7, 7}, Vec2{-133, -273}}) EXPECT_TRUE(Near(At(between), kPaper));
}

} // namespace
