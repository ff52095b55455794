/*
 * Renders small scenes into the offscreen screen of RenderFixture and judges them by reading
 * pixels back, from shader parsing and compiling up to sprites, meshes, command buffers, image
 * effects, particles, screenshots and debug lines. A typical test builds objects through the
 * helpers below, runs a frame so that the camera draws them, then samples a pixel at a world
 * position or counts matching pixels. The background is black, so a channel that nothing drew
 * reads 0. Tests that change static state such as the log listener or the sorting layers put it
 * back before they end. One test uses the plain engine fixture instead, to cover running without a
 * GL context.
 */
#include <stb_image.h>
#include <cstdio>
#include <filesystem>
#include "RenderFixture.h"
#include "platform/render/CameraListener.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/ComputeShader.h"
#include "platform/render/DebugLines.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/system/Assets.h"

namespace {
// Makes a sprite from a 2 × 2 texture, so its world size is 2 / pixelsPerUnit: 1 gives 2 × 2
// units, 0.1 gives 20 × 20. The pivot is the centre, so the transform's position is the middle of
// the picture. `value` goes into each byte of the texture: all four channels in RGBA32, the alpha
// alone in Alpha8.
std::shared_ptr<Sprite> WhiteSprite(float pixelsPerUnit, TextureFormat format = TextureFormat::RGBA32, uint8_t value = 255) {
    auto tex = std::make_shared<Texture2D>(2, 2, format);
    for (auto& b : tex->data()) b = value;
    tex->Apply();
    return Sprite::Create(tex, {0.5f, 0.5f}, pixelsPerUnit);
}

// Corners run lower left, upper left, upper right, lower right, and the two triangles share the
// diagonal from corner 0 to corner 2. The UVs follow the same order, so the picture stands
// upright.
std::shared_ptr<Mesh> Quad(float x0, float y0, float x1, float y1) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::vector<Vec3>{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    m->SetUVs(std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return m;
}

MeshRenderer* AddMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position = {}) {
    GameObject* o = GameObject::Create("mesh");
    o->transform()->SetPosition(position);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::move(material);
    return r;
}
} // namespace

using RenderTest = RenderFixture;

TEST_F(RenderTest, ShaderErrorsNameTheFileAndCarryTheDriverLog) {
    std::vector<std::string> logged;
    // The listener writes into a local vector by reference, so it must be removed before this test
    // returns.
    Log::SetListener([&](LogLevel, const std::string& line) { logged.push_back(line); });
    Log::SetQuiet(true);
    auto shader = Shader::FromSource("broken.glsl", "#vertex\nvoid main() { gl_Position = vec4(0.0); }\n"
                                                    "#fragment\nout vec4 c;\nvoid main() { c = vec4(1.0) }\n");
    ASSERT_NE(shader, nullptr);
    std::string error;
    EXPECT_FALSE(shader->Compile(&error));
    Log::SetQuiet(false);
    Log::SetListener(nullptr);
    EXPECT_NE(error.find("broken.glsl"), std::string::npos) << error;
    EXPECT_NE(error.find("fragment"), std::string::npos) << error;
    // Mesa's message, pointing at the file's line 5 (the prelude does not shift line numbers).
    EXPECT_NE(error.find(":5("), std::string::npos) << error;
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("broken.glsl"), std::string::npos);
}

TEST_F(RenderTest, MalformedShaderFilesAreRefusedWithTheLine) {
    struct Case { const char* text; const char* expected; };
    // The cases are an unknown directive value, a missing stage and code before the first section.
    // They fail in FromSource itself, which returns null, so no driver is involved.
    for (Case c : {Case{"#blend sideways\n#vertex\nx\n#fragment\ny\n", "broken.glsl:1: unknown blend mode"},
                   Case{"#vertex\nvoid main(){}\n", "needs both #vertex and #fragment"},
                   Case{"float x;\n#vertex\n", "broken.glsl:1: code outside"}}) {
        std::string error;
        EXPECT_EQ(Shader::FromSource("broken.glsl", c.text, &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(RenderTest, ShippedShadersCompile) {
    // Every shader file in the folder (include/ holds pieces, not shaders).
    int shaders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("shaders"))) {
        if (!entry.is_regular_file() || entry.path().extension() != ".glsl") continue;
        const std::string name = entry.path().stem().string();
        ++shaders;
        auto s = Shader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        std::string error;
        EXPECT_TRUE(s->Compile(&error)) << name << ": " << error;
    }
    // Without this check an empty folder would let the loop pass with nothing tested.
    EXPECT_GT(shaders, 0) << "no shader files under " << Assets::Path("shaders");
}

TEST_F(RenderTest, ShippedComputeShadersCompile) {
    // Compute needs a newer context than the other tests do, so its absence skips the test instead
    // of failing it.
    if (!ComputeShader::Supported()) GTEST_SKIP() << "no GL ES 3.1 compute here";
    int shaders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("shaders"))) {
        if (!entry.is_regular_file() || entry.path().extension() != ".compute") continue;
        const std::string name = entry.path().stem().string();
        ++shaders;
        auto s = ComputeShader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        std::string error;
        EXPECT_TRUE(s->Compile(&error)) << name << ": " << error;
    }
    EXPECT_GT(shaders, 0) << "no compute shader files under " << Assets::Path("shaders");
    ComputeShader::ClearCache();
}

TEST_F(RenderTest, RedSpriteCoversItsWorldRectangle) {
    auto* r = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    r->sprite = WhiteSprite(1);  // 2 × 2 world units
    r->color = {1, 0, 0, 1};
    // The sprite now covers x from 1 to 3 and y from -4 to -2. Being off centre on both axes, it
    // would land on the mirrored point (-2, 3) sampled below if both axes were flipped.
    r->transform()->SetPosition({2, -3, 0});
    Frames(1);
    Rgba inside = PixelAtWorld({2, -3, 0});
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(PixelAtWorld({-2, 3, 0}).r, 0);
    EXPECT_EQ(PixelAtWorld({2, -1.5f, 0}).r, 0);  // just above its top edge at y = -2
    // 2 × 2 world units at 6.4 pixels per unit: about 164 pixels.
    int red = Count([](Rgba p) { return p.r > 200 && p.g < 50; });
    // 2 × 6.4 = 12.8 pixels a side, and 12.8² ≈ 164; the tolerance leaves room for edges that fall
    // between pixels.
    EXPECT_NEAR(red, 164, 30);
}

TEST_F(RenderTest, SpritesSortByLayerOrderThenDistance) {
    // Later names draw over earlier ones, so "Front" ends on top.
    SortingLayer::SetLayers({"Background", "Default", "Front"});
    auto add = [](ColorF c, const char* layer, int order, float z) {
        auto* r = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        r->sprite = WhiteSprite(1);
        r->color = c;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        r->transform()->SetPosition({0, 0, z});
        return r;
    };
    // Blue has the lowest order and lies farthest from the camera at z = -10, so the layer alone
    // can bring it to the top. Red has the highest order and green is the nearest.
    add({0, 0, 1, 1}, "Front", -5, 5);   // front layer wins over any order
    add({1, 0, 0, 1}, "Default", 100, -5);
    add({0, 1, 0, 1}, "Background", 0, -9);
    Frames(1);
    EXPECT_EQ(PixelAtWorld({0, 0, 0}).b, 255);

    auto* a = add({1, 1, 0, 1}, "Front", 7, 3);  // same layer and order: the nearer (smaller z) on top
    auto* b = add({0, 1, 1, 1}, "Front", 7, 1);
    (void)a;
    (void)b;
    Frames(1);
    // Cyan (0, 1, 1) at z = 1 must hide yellow (1, 1, 0) at z = 3; red at 0 tells the two apart.
    Rgba p = PixelAtWorld({0, 0, 0});
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 255);
    // The layer list is static and would otherwise carry over into later tests.
    SortingLayer::SetLayers({});
}

TEST_F(RenderTest, SpritePropertyBlockOverridesTheSharedMaterialForThatSpriteOnly) {
    auto sprite = WhiteSprite(1);
    SpriteRenderer* sprites[3];
    for (int i = 0; i < 3; ++i) {
        sprites[i] = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        sprites[i]->sprite = sprite;
        sprites[i]->transform()->SetPosition({-3.0f + 3.0f * (float)i, 0, 0});
    }
    // Green here takes the red channel away from the middle sprite; its neighbours stay white,
    // which shows that the override does not leak to sprites drawn before or after it.
    sprites[1]->propertyBlock.SetColor("_Color", {0, 1, 0, 1});
    Frames(1);
    Rgba left = PixelAtWorld({-3, 0, 0}), mid = PixelAtWorld({0, 0, 0}), right = PixelAtWorld({3, 0, 0});
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(right.r, 255);
    EXPECT_EQ(mid.r, 0);
    EXPECT_EQ(mid.g, 255);
}

TEST_F(RenderTest, AlphaOnlyTextureIsSampledAsAlpha) {
    auto* r = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    r->sprite = WhiteSprite(0.1f, TextureFormat::Alpha8, 128);  // 20 × 20 world units: fills the view
    r->color = {0, 1, 0, 1};
    Frames(1);
    Rgba p = Pixel(32, 64);
    // Full green at alpha 128/255 over black gives 255 × 128 / 255 = 128. Ignoring the alpha would
    // give 255.
    EXPECT_NEAR(p.g, 128, 2);
    EXPECT_EQ(p.r, 0);
}

TEST_F(RenderTest, AdditiveBlendingAccumulates) {
    auto shader = Shader::FromSource("add.glsl", R"(#blend additive
#vertex
uniform mat4 _MatrixVP;
uniform mat4 _ObjectToWorld;
in vec3 a_position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_position, 1.0)); }
#fragment
uniform vec4 _Color;
out vec4 c;
void main() { c = _Color; }
)");
    ASSERT_NE(shader, nullptr);
    auto material = std::make_shared<Material>(shader);
    material->SetColor({0.25f, 0, 0, 0.25f});
    auto quad = Quad(-1, -1, 1, 1);
    // The first quad covers x from -1.5 to 0.5, the two identical ones from -0.5 to 1.5. So x =
    // -1.2 lies under one quad, x = 0 under three and x = 1.2 under two, at about 0.25 × 255 ≈ 64
    // of red apiece.
    AddMesh(quad, material, {-0.5f, 0, 0});
    AddMesh(quad, material, {0.5f, 0, 0});
    AddMesh(quad, material, {0.5f, 0, 0});
    Frames(1);
    EXPECT_NEAR(PixelAtWorld({-1.2f, 0, 0}).r, 64, 2);   // one quad
    EXPECT_NEAR(PixelAtWorld({0, 0, 0}).r, 191, 3);      // all three overlap
    EXPECT_NEAR(PixelAtWorld({1.2f, 0, 0}).r, 128, 2);   // two
}

// Passes a picture between two command buffers of the same camera: the first draws into a
// temporary target before the transparent objects, the second copies that target to the screen
// after them. The target therefore has to outlive the buffer that requested it.
TEST_F(RenderTest, CommandBufferTemporaryTargetFeedsALaterBlit) {
    const int fieldId = Shader::PropertyToID("_TestField");
    auto fill = std::make_shared<CommandBuffer>("fill");
    fill->GetTemporaryRT(fieldId, 32, 48, 24, FilterMode::Bilinear);
    fill->SetRenderTarget(fieldId);
    // A temporary target may hold old contents, so it is cleared before drawing; the lower half
    // must come out black in the blit.
    fill->ClearRenderTarget(true, true, {0, 0, 0, 0});
    auto material = Material::Create("UnlitColor");
    material->SetColor({0, 1, 0, 1});
    auto quad = Quad(-5, 0, 5, 10);  // the upper half of the view
    fill->DrawMesh(quad.get(), Matrix4x4::Identity(), material);
    // The one id plays two parts: it names the temporary target as the source and the global
    // shader property that will refer to it.
    fill->SetGlobalTexture(fieldId, fieldId);
    camera->AddCommandBuffer(CameraEvent::BeforeForwardAlpha, fill);
    auto show = std::make_shared<CommandBuffer>("show");
    show->Blit(fieldId, RenderTargetIdentifier::CameraTarget());
    camera->AddCommandBuffer(CameraEvent::AfterForwardAlpha, show);
    Frames(1);
    EXPECT_EQ(PixelAtWorld({0, 5, 0}).g, 255);
    EXPECT_EQ(PixelAtWorld({0, -5, 0}).g, 0);
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);  // released at the end of the camera's render
    EXPECT_NE(Shader::globals().GetTexture(fieldId).renderTexture, nullptr);

    camera->RemoveCommandBuffer(CameraEvent::AfterForwardAlpha, show.get());
    // The fill buffer is still attached and keeps drawing its target each frame, so a black screen
    // below can only mean that the copy is gone.
    EXPECT_EQ(camera->commandBufferCount(), 1);
    Frames(1);
    EXPECT_EQ(PixelAtWorld({0, 5, 0}).g, 0);  // without the blit the field stays off screen
}

TEST_F(RenderTest, DynamicMeshIsRewrittenInPlace) {
    auto mesh = Quad(-1, -1, 1, 1);
    mesh->MarkDynamic();
    AddMesh(mesh, Material::Create("UnlitColor"));
    Frames(1);
    // The counters are read after a first frame, so the initial allocation and upload are not part
    // of the comparison.
    uint64_t allocations = GpuResources::meshBufferAllocations();
    uint64_t uploads = GpuResources::meshUploads();
    for (int i = 0; i < 5; ++i) {
        float x = 0.1f * (float)i;
        // Only the vertices are replaced; the UVs and triangles from Quad stay valid because the
        // count and order of the corners do not change.
        mesh->SetVertices(std::vector<Vec3>{{x - 1, -1, 0}, {x - 1, 1, 0}, {x + 1, 1, 0}, {x + 1, -1, 0}});
        Frames(1);
    }
    EXPECT_EQ(GpuResources::meshUploads(), uploads + 5);
    EXPECT_EQ(GpuResources::meshBufferAllocations(), allocations);
    Frames(2);  // unchanged: no upload
    EXPECT_EQ(GpuResources::meshUploads(), uploads + 5);
    // The last x is 0.4, so the quad ends at 1.4 and covers 1.3; the first one ended at 1.
    EXPECT_EQ(PixelAtWorld({1.3f, 0, 0}).r, 255);  // the last position was drawn
}

TEST_F(RenderTest, ScreenshotWritesTheFrameTopRowFirst) {
    auto* r = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    r->sprite = WhiteSprite(0.1f);  // 20 × 20 world units
    r->color = {1, 0, 0, 1};
    // The sprite spans y from 0 to 20, of which the view shows 0 to 10. With unequal halves, a
    // picture written upside down would fail the row checks below.
    r->transform()->SetPosition({0, 10, 0});  // covers the upper half only
    Frames(1);
    std::string path = (std::filesystem::temp_directory_path() / "pourline_render_test.png").string();
    ASSERT_TRUE(Screenshot::Write(path));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the pixel stride 4 whatever the file stores; `n` receives the
    // file's own channel count.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Index (row × w + column) × 4 + channel, with row 0 at the top of the picture. This is the
    // opposite of Pixel(), whose y counts from the bottom.
    EXPECT_EQ(px[(5 * w + 5) * 4 + 0], 255);             // a top row is red
    EXPECT_EQ(px[((h - 5) * w + 5) * 4 + 0], 0);         // a bottom row is background
    EXPECT_EQ(px[((h - 5) * w + 5) * 4 + 3], 255);       // stored opaque
    stbi_image_free(px);
    std::remove(path.c_str());
    EXPECT_FALSE(Screenshot::Write("/nonexistent-folder/x.png"));
    // A full disk fails the write instead of leaving a cut-off picture reported as written.
    EXPECT_FALSE(Screenshot::Write("/dev/full"));
    // The path of a folder cannot be opened as a file to write.
    EXPECT_FALSE(Screenshot::Write(std::filesystem::temp_directory_path().string()));
}

TEST_F(RenderTest, ParticleBurstIsDrawn) {
    auto* e = GameObject::Create("burst")->AddComponent<ParticleEffect>();
    e->colors = {{1, 1, 0, 1}};
    e->startSize = {1, 1};
    e->startSpeed = {0, 0};
    e->burstCount = 5;
    e->Play();
    Frames(1);
    EXPECT_EQ(e->particleCount(), 5);
    // One particle of size 1 is about 6.4 × 6.4 ≈ 41 pixels, so a bound of 10 holds even where the
    // particles overlap or have soft edges. The colour limits are loose for the same reason.
    EXPECT_GT(Count([](Rgba p) { return p.r > 100 && p.g > 100 && p.b < 50; }), 10);
}

namespace {
// Records like a field renderer (before each render) and swaps red into green as an image effect.
class SwapEffect : public ComponentOf<SwapEffect>, public CameraListener {
public:
    // Must be set before the first frame renders, since OnRenderImage uses it without a check.
    std::shared_ptr<Material> swap;
    int preRenders = 0;
    void OnPreRender(Camera&) override { ++preRenders; }
    // Returning true asks the camera to hand its finished image to OnRenderImage, which then has
    // to fill the destination itself.
    bool WantsRenderImage() const override { return true; }
    void OnRenderImage(Camera&, RenderTexture* source, RenderTexture* destination) override {
        Graphics::Blit(source, destination, swap.get(), 0);
    }
};
} // namespace

TEST_F(RenderTest, ImageEffectGetsTheRenderedImage) {
    auto* r = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    r->sprite = WhiteSprite(1);
    r->color = {1, 0, 0, 1};
    auto* effect = camera->gameObject()->AddComponent<SwapEffect>();
    // The fragment stage reads the image as .gbra, so red (1, 0, 0) comes out as (0, 0, 1), which
    // is blue. Blending is off, so the result replaces what the destination held.
    effect->swap = std::make_shared<Material>(Shader::FromSource("swap.glsl", R"(#blend off
#vertex
uniform mat4 _MatrixVP;
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = _MatrixVP * vec4(a_position, 1.0); }
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 c;
void main() { c = texture(_MainTex, v_uv).gbra; }
)"));
    Frames(2);
    EXPECT_EQ(effect->preRenders, 2);
    Rgba p = PixelAtWorld({0, 0, 0});
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.b, 255);  // red moved to blue
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
    // A disabled effect gets neither callback: the count stays at 2 and the sprite reaches the
    // screen in its own red.
    effect->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(effect->preRenders, 2);
    EXPECT_EQ(PixelAtWorld({0, 0, 0}).r, 255);
}

using HeadlessRenderTest = EngineTest;

TEST_F(HeadlessRenderTest, WithoutAContextFramesRunAndDebugLinesAreDropped) {
    // Default options ask for no offscreen rendering, so Graphics finds no context, yet Install
    // and the frame below must still work.
    App::Instance().Init(AppOptions{});
    Graphics::Install();
    GameObject::Create("cam")->AddComponent<Camera>();
    DebugLines::Add({0, 0, 0}, {1, 1, 0}, {1, 0, 0, 1});
    Frames(1);
    EXPECT_FALSE(Graphics::available());
    // The frame empties the list even though nothing could draw it; otherwise lines would pile up
    // for as long as the app runs headless.
    EXPECT_TRUE(DebugLines::lines().empty());
    Log::SetQuiet(true);
    // There is no frame to read, so the write reports failure; logging is muted around it because
    // the failure is expected.
    EXPECT_FALSE(Screenshot::Write("/tmp/never.png"));
    Log::SetQuiet(false);
}

TEST_F(RenderTest, DebugLinesAreDrawnOnceOverTheScene) {
    // The line crosses the whole view from x = -5 to 5, which is 64 pixels; requiring 60 allows
    // for a few lost at the ends.
    DebugLines::Add({-5, 1, 0}, {5, 1, 0}, {0, 1, 0, 1});
    Frames(1);
    EXPECT_GE(Count([](Rgba p) { return p.g > 200 && p.r < 50; }), 60);  // about one pixel row across
    EXPECT_TRUE(DebugLines::lines().empty());
    // No line was added since, so a second frame without green shows that a line lasts for one
    // frame.
    Frames(1);
    EXPECT_EQ(Count([](Rgba p) { return p.g > 200; }), 0);
}
