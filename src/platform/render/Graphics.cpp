/*
 * Draws a frame camera by camera through OpenGL. For each camera RenderCamera gathers the visible
 * renderers into one sorted list, draws it in an opaque and a transparent pass with command
 * buffers run in between, then passes the picture through image effects. All of this shares one
 * State object holding the bound target, the view-projection, the blend mode and the command
 * buffers' temporaries, so code that changes the target or the matrix must put them back for
 * whoever draws next. Default materials, line meshes and the debug buffers are made on first use
 * and dropped by Shutdown.
 */
#include "platform/render/Graphics.h"
#include <epoxy/gl.h>
#include <algorithm>
#include <unordered_map>
#include <vector>
#include "platform/render/Camera.h"
#include "platform/render/CameraListener.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/DebugLines.h"
#include "platform/render/GpuResources.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteBatcher.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Window.h"
#include "platform/scene/GameObject.h"

namespace {
// GPU copies and pooled targets nobody touched for this many frames are freed.
constexpr int kCollectFrames = 120;

// A line's baked ribbon, kept between frames. lastFrame is the frame that last gathered it, which
// RenderFrame uses to drop stale entries.
struct LineMesh {
    std::unique_ptr<Mesh> mesh;
    int lastFrame = 0;
};

struct State {
    // Null means the screen; SetRenderTarget also stores null for a target that has no
    // framebuffer.
    RenderTexture* target = nullptr;
    Matrix4x4 viewProjection;
    int width = 0, height = 0;
    int drawCalls = 0, drawCallsLastFrame = 0;
    BlendMode blend = BlendMode::Off;
    // While false, `blend` says nothing about GL's real state and ApplyBlend must set everything.
    bool blendKnown = false;
    // The run of command buffers inside one camera render: its temporaries and its camera target.
    std::vector<std::pair<int, RenderTexture*>> temporaries;
    // While true, ExecuteCommandBuffer leaves the camera target and the temporaries alone, so
    // later buffers of the same camera can still use them.
    bool inCameraRender = false;
    RenderTexture* cameraTarget = nullptr;
    Matrix4x4 cameraViewProjection;
    std::shared_ptr<Material> spriteMaterial, lineMaterial, blitMaterial, debugMaterial;
    std::unique_ptr<Mesh> blitQuad;
    // Keyed by address; the key is only compared, so an entry may briefly outlive its renderer.
    std::unordered_map<const LineRenderer*, LineMesh> lineMeshes;
    SpriteBatcher sprites;
    GLuint debugVao = 0, debugVbo = 0;
    // The context generation that debugVao and debugVbo belong to; in any other generation those
    // names mean nothing.
    uint64_t debugGeneration = 0;
    std::function<void()> overlay;
};
State& S() {
    static State s;
    return s;
}

// Fills the slot on first use and returns it by reference. Sharing one material per slot gives
// sprites without their own material equal pointers, which DrawItems needs to batch them.
std::shared_ptr<Material>& DefaultMaterial(std::shared_ptr<Material>& slot, const char* shader) {
    if (!slot) slot = Material::Create(shader);
    return slot;
}

Matrix4x4 ObjectMatrix(const Transform* t) { return Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()); }

// One thing to draw, with its sort keys. The pointers are borrowed from renderers, meshes and
// materials, so a list must not outlive them; it is built afresh for each camera.
struct DrawItem {
    int queue, layer, order;
    float z;
    size_t sequence;
    const Mesh* mesh = nullptr;
    Matrix4x4 matrix;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    const SpriteRenderer* sprite = nullptr;  // set for sprites, which batch instead of drawing one by one
};

// The object's layer picks one bit of the mask: layer 5 is seen when bit 5 (value 32) is set. The
// & 31 keeps the shift within the mask's 32 bits.
bool Visible(const Camera& cam, const Component& c) {
    return c.enabled() && ((unsigned)cam.cullingMask >> (unsigned)(c.gameObject()->layer & 31) & 1u);
}

std::vector<DrawItem> Gather(const Camera& cam) {
    State& s = S();
    std::vector<DrawItem> items;
    // Runs on through all four loops, so items equal in every other key draw as meshes, sprites,
    // lines, then particles.
    size_t seq = 0;
    for (MeshRenderer* r : GameObject::FindObjectsOfType<MeshRenderer>()) {
        if (!Visible(cam, *r) || !r->sharedMaterial) continue;
        MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!f || !f->sharedMesh) continue;
        // The values follow the field order of DrawItem; reordering its fields breaks these lists.
        // `sprite` stays null, which marks the item as a plain mesh.
        items.push_back({r->sharedMaterial->renderQueue, SortingLayer::GetLayerValueFromName(r->sortingLayerName),
                         r->sortingOrder, r->transform()->position().z, seq++, f->sharedMesh.get(),
                         ObjectMatrix(r->transform()), r->sharedMaterial.get(),
                         r->propertyBlock.empty() ? nullptr : &r->propertyBlock});
    }
    for (SpriteRenderer* r : GameObject::FindObjectsOfType<SpriteRenderer>()) {
        if (!Visible(cam, *r) || !r->sprite || !r->sprite->texture) continue;
        const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : DefaultMaterial(s.spriteMaterial, "Sprite").get();
        DrawItem item;
        item.queue = m->renderQueue;
        item.layer = SortingLayer::GetLayerValueFromName(r->sortingLayerName);
        item.order = r->sortingOrder;
        item.z = r->transform()->position().z;
        item.sequence = seq++;
        item.material = m;
        item.sprite = r;
        items.push_back(item);
    }
    for (LineRenderer* r : GameObject::FindObjectsOfType<LineRenderer>()) {
        if (!Visible(cam, *r) || r->positionCount() < 2) continue;
        LineMesh& lm = s.lineMeshes[r];
        if (!lm.mesh) {
            lm.mesh = std::make_unique<Mesh>();
            lm.mesh->MarkDynamic();
        }
        // Bakes once per frame however many cameras see the line. The vertex count check covers a
        // new entry in frame 0, whose lastFrame of 0 would otherwise look up to date.
        if (lm.lastFrame != Time::frameCount || lm.mesh->vertexCount() == 0) r->BakeMesh(*lm.mesh);
        lm.lastFrame = Time::frameCount;
        const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : DefaultMaterial(s.lineMaterial, "Line").get();
        // World-space positions are already final, so they get the identity; relative ones need
        // the object's matrix.
        items.push_back({m->renderQueue, SortingLayer::GetLayerValueFromName(r->sortingLayerName), r->sortingOrder,
                         r->transform()->position().z, seq++, lm.mesh.get(),
                         r->useWorldSpace ? Matrix4x4::Identity() : ObjectMatrix(r->transform()), m});
    }
    // The mesh is rebuilt for each camera that sees the effect, and its vertices are drawn as
    // world coordinates.
    for (ParticleEffect* e : GameObject::FindObjectsOfType<ParticleEffect>()) {
        if (!Visible(cam, *e) || e->particleCount() == 0) continue;
        const Material* m = e->RenderMaterial();
        if (!m) continue;
        items.push_back({m->renderQueue, SortingLayer::GetLayerValueFromName(e->sortingLayerName), e->sortingOrder,
                         e->transform()->position().z, seq++, &e->RebuildMesh(), Matrix4x4::Identity(), m,
                         e->RenderBlock()});
    }
    // Back to front: sorting layer, sorting order, then the farther (larger z, the camera looks along +z) first.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Queues below 2500 are the opaque pass. DrawItems splits the list at the same number, so
        // the two must change together.
        bool ao = a.queue < 2500, bo = b.queue < 2500;
        if (ao != bo) return ao;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Compares the world z of the object's position, not its distance to the camera: with the
        // other keys equal, z 5 draws before z 2.
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
    return items;
}

// Walks the sorted list and draws only the items of the wanted pass, so one list from Gather
// serves both calls.
void DrawItems(const std::vector<DrawItem>& items, bool opaque) {
    State& s = S();
    s.sprites.BeginPass();
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if ((it.queue < 2500) != opaque) continue;
        if (!it.sprite) {
            Graphics::DrawMesh(*it.mesh, it.matrix, *it.material, -1, it.block);
            continue;
        }
        // Neighbouring sprites with the same material and texture go into one mesh and one draw.
        auto batchable = [&](const DrawItem& d) { return d.sprite && d.sprite->propertyBlock.empty(); };
        // A property block applies to a whole draw, so a sprite that has one is drawn alone and
        // never joins a neighbour's run.
        const MaterialPropertyBlock* own = it.sprite->propertyBlock.empty() ? nullptr : &it.sprite->propertyBlock;
        s.sprites.Begin(*it.material, it.sprite->sprite->texture.get(), own);
        s.sprites.Add(*it.sprite);
        size_t j = i + 1;
        // Only adjacent items join. Pulling a later match forward past a different item would
        // change which of them covers the other.
        for (; !own && j < items.size() && batchable(items[j]) && items[j].material == it.material &&
               items[j].sprite->sprite->texture == it.sprite->sprite->texture && (items[j].queue < 2500) == opaque;
             ++j)
            s.sprites.Add(*items[j].sprite);
        s.sprites.Flush();
        // Steps to the last item drawn, as the loop adds one. If sprites 3 to 5 match and 6
        // differs, j stops at 6, i becomes 5 and the loop goes on at 6.
        i = j - 1;
    }
}

// Null has two meanings here, the screen or a name that was not found, and the caller decides: as
// a destination it selects the screen, as a blit source it skips the blit.
RenderTexture* Resolve(const RenderTargetIdentifier& id) {
    State& s = S();
    switch (id.kind) {
    case RenderTargetIdentifier::Kind::CameraTarget: return s.cameraTarget;
    case RenderTargetIdentifier::Kind::Texture: return id.texture;
    case RenderTargetIdentifier::Kind::Temporary:
        for (auto& [nameId, rt] : s.temporaries)
            if (nameId == id.nameId) return rt;
        Log::Warning("command buffer: no temporary target '{}'", Shader::IDToName(id.nameId));
        return nullptr;
    }
    return nullptr;
}

void ReleaseTemporaryByName(int nameId) {
    auto& temps = S().temporaries;
    for (size_t i = 0; i < temps.size(); ++i)
        if (temps[i].first == nameId) {
            RenderTexture::ReleaseTemporary(temps[i].second);
            // Erasing shifts the later entries, so the loop must end here. One entry is enough,
            // because a name is released before it is taken again.
            temps.erase(temps.begin() + (long)i);
            return;
        }
}

void ReleaseAllTemporaries() {
    for (auto& [nameId, rt] : S().temporaries) RenderTexture::ReleaseTemporary(rt);
    S().temporaries.clear();
}

void RunBuffers(Camera& cam, CameraEvent event) {
    // Copy: a buffer's owner may detach buffers while this runs.
    auto buffers = cam.GetCommandBuffers(event);
    for (auto& b : buffers) Graphics::ExecuteCommandBuffer(*b);
}

// Uploads the frame's debug lines as one vertex array and draws them with a single call, using the
// view-projection set by RenderCamera.
void DrawDebugLines() {
    State& s = S();
    const auto& lines = DebugLines::lines();
    if (lines.empty()) return;
    auto& mat = DefaultMaterial(s.debugMaterial, "DebugLines");
    if (!mat->shader()) return;
    // Objects from an earlier context vanished with it, so new ones are made without deleting the
    // old names.
    if (s.debugGeneration != Window::contextGeneration()) {
        glGenVertexArrays(1, &s.debugVao);
        glGenBuffers(1, &s.debugVbo);
        glBindVertexArray(s.debugVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.debugVbo);
        glEnableVertexAttribArray(0);
        // A vertex is 7 floats, 28 bytes: position in the first 12, then four colour floats from
        // byte 12.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, (void*)0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, (void*)12);
        // Lines have no data for attribute 2; with its array off, the shader reads the constant
        // (0, 0).
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0, 0);
        s.debugGeneration = Window::contextGeneration();
    }
    std::vector<float> data;
    // Two ends of 7 floats each make 14 per line.
    data.reserve(lines.size() * 14);
    for (const auto& l : lines)
        for (Vec3 p : {l.a, l.b}) data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    glBindVertexArray(s.debugVao);
    // The array buffer binding is not part of the vertex array object, so it must be bound again
    // before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, s.debugVbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    const MaterialPropertyBlock* layers[3] = {nullptr, &mat->properties(), &Shader::globals()};
    Matrix4x4 identity;
    if (mat->shader()->Bind(0, layers, {}, identity.m)) {
        glDrawArrays(GL_LINES, 0, (GLsizei)(lines.size() * 2));
        ++s.drawCalls;
    }
    glBindVertexArray(0);
}
} // namespace

void Graphics::Install() {
    App::Instance().AddHook(FramePhase::Render, [] { RenderFrame(); });
}

void Graphics::SetOverlay(std::function<void()> draw) { S().overlay = std::move(draw); }

bool Graphics::available() { return Window::contextAlive(); }

void Graphics::RenderFrame() {
    State& s = S();
    if (available() && App::Instance().renderThisFrame()) {
        s.drawCalls = 0;
        // Other code may have changed GL's blending since the last frame, so the first ApplyBlend
        // must not rely on the remembered mode.
        s.blendKnown = false;
        // Without a depth test later draws cover earlier ones, which is why the order made by
        // Gather matters. With culling off, both sides of a triangle show, as mirrored objects
        // need.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        auto cameras = Camera::allCameras();
        if (cameras.empty()) {
            SetRenderTarget(nullptr);
            ClearRenderTarget(true, true, fallbackClearColor);
        }
        for (Camera* cam : cameras) RenderCamera(*cam);
        SetRenderTarget(nullptr);
        if (s.overlay) s.overlay();
        // The overlay may have bound another target; the screen must be back before pending
        // screenshots are written.
        SetRenderTarget(nullptr);
        Screenshot::WritePending();
        s.drawCallsLastFrame = s.drawCalls;
        // A line last gathered in frame 10 is kept through frame 11 and dropped in 12. This also
        // clears out entries of destroyed renderers.
        std::erase_if(s.lineMeshes, [](auto& kv) { return Time::frameCount - kv.second.lastFrame > 1; });
        GpuResources::Collect(kCollectFrames);
    }
    // Stays outside the context check, or debug lines would pile up in runs that draw nothing.
    RenderTexture::ReleaseUnusedTemporaries(kCollectFrames);
    DebugLines::Clear();
}

// Draws the scene into the final target, or into a temporary when image effects need to read it,
// then runs the effects and the closing steps on the final target.
void Graphics::RenderCamera(Camera& cam) {
    State& s = S();
    std::vector<CameraListener*> listeners;
    // The list is fixed before any callback runs, so a listener switched on or off during
    // OnPreRender still counts as it did at the start.
    for (CameraListener* l : cam.gameObject()->GetComponents<CameraListener>()) {
        auto* c = dynamic_cast<Component*>(l);
        if (c && c->isActiveAndEnabled()) listeners.push_back(l);
    }
    // Must come before the target and matrices are read below, so that a listener can still move
    // the camera or change its target for this frame.
    for (CameraListener* l : listeners) l->OnPreRender(cam);
    std::vector<CameraListener*> effects;
    for (CameraListener* l : listeners)
        if (l->WantsRenderImage()) effects.push_back(l);

    RenderTexture* finalTarget = cam.targetTexture;
    RenderTexture* sceneTarget = effects.empty() ? finalTarget : RenderTexture::GetTemporary(cam.pixelWidth(), cam.pixelHeight(), 24);
    Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    // Puts back the camera's target and matrix. Buffers and listeners can leave others bound, as a
    // blit leaves its destination, and the next step would draw there.
    auto bindCamera = [&](RenderTexture* target) {
        s.cameraTarget = target;
        s.cameraViewProjection = vp;
        SetRenderTarget(target);
        SetViewProjection(vp);
    };
    s.inCameraRender = true;
    bindCamera(sceneTarget);
    // Nothing keeps the target's old contents; flags other than SolidColor clear depth but not
    // colour.
    if (cam.clearFlags != Camera::ClearFlags::Nothing)
        ClearRenderTarget(true, cam.clearFlags == Camera::ClearFlags::SolidColor, cam.backgroundColor);

    auto items = Gather(cam);
    RunBuffers(cam, CameraEvent::BeforeForwardOpaque);
    DrawItems(items, true);
    RunBuffers(cam, CameraEvent::AfterForwardOpaque);
    bindCamera(sceneTarget);
    RunBuffers(cam, CameraEvent::BeforeForwardAlpha);
    bindCamera(sceneTarget);
    DrawItems(items, false);
    RunBuffers(cam, CameraEvent::AfterForwardAlpha);
    bindCamera(sceneTarget);
    RunBuffers(cam, CameraEvent::BeforeImageEffects);

    RenderTexture* source = sceneTarget;
    // Each effect reads what the one before wrote. With two, the scene temporary goes through
    // effect 0 into a second temporary, and effect 1 writes that to the final target.
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        RenderTexture* destination = last ? finalTarget : RenderTexture::GetTemporary(cam.pixelWidth(), cam.pixelHeight(), 0);
        SetRenderTarget(destination);
        effects[i]->OnRenderImage(cam, source, destination);
        // Inside this loop `source` is a temporary in every round: the scene's own or the previous
        // effect's output. The final target becomes `source` only after the last round, so it is
        // not released.
        RenderTexture::ReleaseTemporary(source);
        source = destination;
    }

    bindCamera(finalTarget);
    RunBuffers(cam, CameraEvent::AfterImageEffects);
    bindCamera(finalTarget);
    // Limited to the main camera, so the lines do not appear again in other cameras' pictures.
    if (&cam == Camera::main()) DrawDebugLines();
    for (CameraListener* l : listeners) {
        bindCamera(finalTarget);
        l->OnPostRender(cam);
    }
    bindCamera(finalTarget);
    RunBuffers(cam, CameraEvent::AfterEverything);
    // Released only now, so a buffer at a late event can use a temporary made at an earlier one.
    ReleaseAllTemporaries();
    s.inCameraRender = false;
}

void Graphics::SetRenderTarget(RenderTexture* target) {
    State& s = S();
    s.target = target;
    if (target && target->framebuffer()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
        s.width = target->width();
        s.height = target->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        s.target = nullptr;
        s.width = Screen::width;
        s.height = Screen::height;
    }
    glViewport(0, 0, s.width, s.height);
}

RenderTexture* Graphics::activeRenderTexture() { return S().target; }

void Graphics::ClearRenderTarget(bool depth, bool color, ColorF c) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the depth mask; if a draw had left it off, the depth buffer would keep its
        // old values.
        glDepthMask(GL_TRUE);
        glClearDepthf(1);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) glClear(mask);
}

// Draws nothing for a material without a shader or a mesh without triangles, and counts one draw
// call per pass.
void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass,
                        const MaterialPropertyBlock* block) {
    const auto& shader = material.shader();
    if (!shader || mesh.triangles().empty()) return;
    const GpuResources::MeshBuffers& b = GpuResources::Mesh(mesh);
    const MaterialPropertyBlock* layers[3] = {block, &material.properties(), &Shader::globals()};
    // For a shader with 3 passes, pass -1 gives 0 to 2, pass 1 gives just 1, and pass 5 gives an
    // empty range.
    int first = pass < 0 ? 0 : pass, end = pass < 0 ? shader->passCount() : std::min(pass + 1, shader->passCount());
    for (int p = first; p < end; ++p) {
        if (!shader->Bind(p, layers, material.mainTexture(), matrix.m)) return;
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        ++S().drawCalls;
    }
    glBindVertexArray(0);
}

void Graphics::Blit(TextureRef source, RenderTexture* destination, const Material* material, int pass) {
    State& s = S();
    // GL leaves the result undefined when a draw samples the texture it is writing to.
    if (source.renderTexture && source.renderTexture == destination) {
        Log::Error("blit: source and destination are the same render texture");
        return;
    }
    if (!material) {
        material = DefaultMaterial(s.blitMaterial, "Blit").get();
        // The caller's pass number was meant for its own material, so it is dropped along with it.
        pass = 0;
    }
    if (!s.blitQuad) {
        // Clip-space corners: drawn with an identity view-projection it covers any target exactly.
        s.blitQuad = std::make_unique<Mesh>();
        s.blitQuad->SetVertices(std::vector<Vec3>{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        s.blitQuad->SetUVs(std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        s.blitQuad->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    }
    // Only the matrix is saved and restored; a caller that needs its old target must bind it
    // again.
    Matrix4x4 savedVP = s.viewProjection;
    SetRenderTarget(destination);
    SetViewProjection(Matrix4x4::Identity());
    MaterialPropertyBlock block;
    block.SetTexture(Material::MainTexId(), source);
    DrawMesh(*s.blitQuad, Matrix4x4::Identity(), *material, pass, &block);
    // The destination stays bound, as after an engine's blit.
    SetViewProjection(savedVP);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    State& s = S();
    // Outside a camera render, whatever is bound at the start stands in for the camera's target
    // and matrix.
    if (!s.inCameraRender) {
        s.cameraTarget = s.target;
        s.cameraViewProjection = s.viewProjection;
    }
    for (const auto& command : buffer.commands()) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, CommandBuffer::GetTemporaryRTCmd>) {
                    // Taking a name again first gives back the old target, so each name has at
                    // most one entry.
                    ReleaseTemporaryByName(c.nameId);
                    RenderTexture* rt = RenderTexture::GetTemporary(c.width, c.height, c.depthBits, c.format);
                    // Set on each request, since a pooled target may carry the filter of its last
                    // use.
                    rt->filterMode = c.filter;
                    s.temporaries.emplace_back(c.nameId, rt);
                } else if constexpr (std::is_same_v<T, CommandBuffer::ReleaseTemporaryRTCmd>) {
                    ReleaseTemporaryByName(c.nameId);
                } else if constexpr (std::is_same_v<T, CommandBuffer::SetRenderTargetCmd>) {
                    SetRenderTarget(Resolve(c.target));
                    // Drawing into any target still uses the camera's matrix, not one left by an
                    // earlier command.
                    SetViewProjection(s.cameraViewProjection);
                } else if constexpr (std::is_same_v<T, CommandBuffer::ClearRenderTargetCmd>) {
                    ClearRenderTarget(c.depth, c.color, c.backgroundColor);
                } else if constexpr (std::is_same_v<T, CommandBuffer::DrawMeshCmd>) {
                    if (c.mesh && c.material) DrawMesh(*c.mesh, c.matrix, *c.material, c.pass);
                } else if constexpr (std::is_same_v<T, CommandBuffer::BlitCmd>) {
                    RenderTexture* src = Resolve(c.source);
                    // A null source is skipped: the name was unknown or it is the screen, which
                    // has no render texture to sample.
                    if (src) Blit(src, Resolve(c.destination), c.material.get(), c.pass);
                } else if constexpr (std::is_same_v<T, CommandBuffer::SetGlobalTextureCmd>) {
                    Shader::globals().SetTexture(c.nameId, Resolve(c.texture));
                }
            },
            command);
    }
    if (!s.inCameraRender) ReleaseAllTemporaries();
}

const Matrix4x4& Graphics::viewProjection() { return S().viewProjection; }
void Graphics::SetViewProjection(const Matrix4x4& vp) { S().viewProjection = vp; }
int Graphics::targetWidth() { return S().width; }
int Graphics::targetHeight() { return S().height; }
int Graphics::drawCallsLastFrame() { return S().drawCallsLastFrame; }

// Calls GL only when the mode differs from the remembered one. Blending changed elsewhere in a
// frame would go unnoticed, so mode changes must go through here.
void Graphics::ApplyBlend(BlendMode mode) {
    State& s = S();
    if (s.blendKnown && s.blend == mode) return;
    s.blend = mode;
    s.blendKnown = true;
    if (mode == BlendMode::Off) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (mode) {
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFunc(GL_ONE, GL_ONE); break;
    case BlendMode::AdditiveAlpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE); break;
    case BlendMode::Off: break;
    }
}

// Gives back the temporaries first, so that they count as unused when the pool is emptied near the
// end. The overlay stays installed.
void Graphics::Shutdown() {
    State& s = S();
    ReleaseAllTemporaries();
    s.inCameraRender = false;
    s.lineMeshes.clear();
    s.spriteMaterial.reset();
    s.lineMaterial.reset();
    s.blitMaterial.reset();
    s.debugMaterial.reset();
    s.blitQuad.reset();
    s.sprites = SpriteBatcher();
    // The names may be deleted only in the context that made them; in a newer one they could
    // belong to other objects.
    if (s.debugGeneration == Window::contextGeneration() && Window::contextAlive()) {
        glDeleteVertexArrays(1, &s.debugVao);
        glDeleteBuffers(1, &s.debugVbo);
    }
    s.debugGeneration = 0;
    s.target = s.cameraTarget = nullptr;
    GpuResources::Clear();
    RenderTexture::ReleaseUnusedTemporaries(0);
    Shader::globals().Clear();
}
