/*
 * Runs a particle liquid on compute kernels while keeping a CPU copy of its records. Enabling
 * allocates the records, compiles the kernels and binds buffers and textures once. Each update
 * then compacts the CPU array, uploads it, sets the parameters, dispatches the kernels, reads the
 * results back and queues strays for the next frame. Between updates the CPU array is therefore
 * the current state, which is what adding and removing work on. A slot index names a particle only
 * until the next compaction, which may move another particle into that slot.
 */
#include "fluid/FluidGPU.h"

#include <algorithm>
#include <cmath>
#include "platform/render/Camera.h"
#include "platform/render/ComputeBuffer.h"
#include "platform/render/ComputeShader.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/App.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RawImage.h"

// Particles cross to the kernels and back as raw bytes, so a field added or moved here needs the
// same change in the kernels. Three Vec2 take 24 bytes and the two integers 8.
static_assert(sizeof(FluidGPU::GPUParticle) == 32, "the kernels read 32-byte particles");
static_assert(sizeof(FluidGPU::GPUParticleNeighbour) == 8, "the kernels read 8-byte neighbours");

namespace {
constexpr int kCollisionsTextureSize = 512;
// Kernel names in the order of FluidGPU::Kernel.
constexpr const char* kKernelNames[] = {
    "clearNeighbours", "countCells", "prefixSum", "scatterCells", "findNeighbours", "applyViscosity",
    "applyForcesAndMove", "ddr", "applyDDR", "collisions", "calcNextVelocities",
    "createCollisionsDistanceField", "drawParticles", "clearTexture"};
} // namespace

// Defined here and not in the header because the unique_ptr members point to classes that are only
// forward-declared there, and destroying them needs the full types.
FluidGPU::FluidGPU() = default;
FluidGPU::~FluidGPU() = default;

// Leaves out the particles, buffers, textures and the _initialised flag, so the copy goes through
// its own OnEnable and looks its shader up by name. The camera references still name the source's
// objects until RemapReferences runs.
FluidGPU::FluidGPU(const FluidGPU& o)
    : ComponentOf<FluidGPU>(o), simulationPars(o.simulationPars), maxParticleNeighboursNum(o.maxParticleNeighboursNum),
      iterations(o.iterations), useNeighbours(o.useNeighbours), particleCollisionR(o.particleCollisionR),
      groundDistance(o.groundDistance), groundDistanceFieldRotation(o.groundDistanceFieldRotation),
      collisoinsCamera(o.collisoinsCamera), groundDistanceField(o.groundDistanceField), _shaderName(o._shaderName),
      _collisionsCameraObject(o._collisionsCameraObject) {}

// Starts with prevPos equal to pos and no displacement. When the liquid is full the particle is
// dropped silently. The array size is tested as well as the capacity because the array is empty
// before OnEnable and does not follow later changes to simulationPars.capacity.
void FluidGPU::AddParticle(Vec2 pos, Vec2 velocity, uint16_t /*tag*/) {
    if (particlesCount >= simulationPars.capacity || particlesCount >= (int)particles.size()) return;
    particles[(size_t)particlesCount++] = GPUParticle{pos, pos, velocity, 0, 0};
}

// Takes the index unchecked, since ApplyRemovals skips slots out of range. Particles added before
// then go to the end and leave queued indices valid.
void FluidGPU::RemoveParticle(int idx) { _particlesToRemove.push_back(idx); }

void FluidGPU::ApplyRemovals() {
    std::sort(_particlesToRemove.begin(), _particlesToRemove.end());
    // A slot queued twice (out of view and removed by a caller in the same frame) goes once: a second
    // copy of the last particle into it would lose a live one.
    _particlesToRemove.erase(std::unique(_particlesToRemove.begin(), _particlesToRemove.end()), _particlesToRemove.end());
    // Going from the highest slot down ensures that the last particle, moved into the gap, is not
    // itself waiting for removal. With 4 particles and slots 1 and 3 queued, slot 3 is dropped
    // first, then slot 2 moves into slot 1, leaving 2 particles.
    for (auto it = _particlesToRemove.rbegin(); it != _particlesToRemove.rend(); ++it) {
        const int slot = *it;
        if (slot < 0 || slot >= particlesCount) continue;
        particles[(size_t)slot] = particles[(size_t)(particlesCount - 1)];
        --particlesCount;
    }
    _particlesToRemove.clear();
}

void FluidGPU::OnEnable() {
    // Enabling again after a disable keeps the particles and buffers, and does not retry a setup
    // that failed.
    if (_initialised) return;
    _initialised = true;
    // This setting is global to the application. The liquid advances stepDt per update whatever
    // the frame lasted, so its visible speed follows the frame rate: 0.15 at 60 frames a second is
    // 9 simulated seconds per real second.
    Time::targetFrameRate = 60;
    const int capacity = std::max(simulationPars.capacity, 1);
    particles.assign((size_t)capacity, GPUParticle{});
    // One fixed block of maxParticleNeighboursNum entries per particle. The defaults, 20000
    // particles with 200 neighbours of 8 bytes, take 32 million bytes here and as much again in
    // the GPU buffer.
    neighbours.assign((size_t)capacity * (size_t)std::max(maxParticleNeighboursNum, 1), GPUParticleNeighbour{});
    if (!collisoinsCamera && _collisionsCameraObject) collisoinsCamera = _collisionsCameraObject->GetComponent<Camera>();
    _running = Setup();
}

// Returns false at the first thing the solver cannot run without, which leaves _running false and
// makes Update stop after the removals. A missing collision camera or raw image is tolerated.
bool FluidGPU::Setup() {
    if (!ComputeShader::Supported()) {
        Log::Warning("FluidGPU: this OpenGL context has no ES 3.1 compute shaders; the GPU liquid is off");
        return false;
    }
    // A shader assigned beforehand wins over the lookup by name.
    FluidShader = FluidShader ? FluidShader : ComputeShader::Find(_shaderName);
    if (!FluidShader) return false;  // Find logged the file
    for (int k = 0; k < KernelCount; ++k)
        if ((_kernels[k] = FluidShader->FindKernel(kKernelNames[k])) < 0) return false;
    if (!FluidShader->Compile()) return false;  // logged with the file, kernel and driver log
    const int capacity = (int)particles.size();
    _particlesBuffer = std::make_unique<ComputeBuffer>(capacity, (int)sizeof(GPUParticle));
    _neighbours = std::make_unique<ComputeBuffer>((int)neighbours.size(), (int)sizeof(GPUParticleNeighbour));
    _particlesBuffer->SetData(particles.data(), capacity);
    _neighbours->SetData(neighbours.data(), (int)neighbours.size());
    _cellParticles = std::make_unique<ComputeBuffer>(capacity, 4);
    auto randomWrite = [](int w, int h) {
        auto t = std::make_unique<RenderTexture>(w, h, 32);
        t->enableRandomWrite = true;
        t->Create();
        return t;
    };
    renderTexture = randomWrite(Screen::width, Screen::height);
    collisionsTexture = randomWrite(kCollisionsTextureSize, kCollisionsTextureSize);
    colliderDistanceField = randomWrite(kCollisionsTextureSize, kCollisionsTextureSize);
    if (collisoinsCamera) {
        collisoinsCamera->targetTexture = collisionsTexture.get();
        collisoinsCamera->gameObject()->SetActive(true);
        // The kernels collide with what this camera draws, so no frame may go undrawn.
        App::Instance().RenderEveryFrame();
    } else {
        Log::Warning("FluidGPU: no collision camera; the liquid passes through the colliders");
    }
    // Has to follow the creation of the buffers and textures, because the kernels are handed their
    // raw pointers.
    BindKernels();
    view = GameObject::FindObjectOfType<RawImage>(true);
    if (view) view->texture = renderTexture.get();
    return true;
}

// Makes the bindings that last for the component's lifetime. The grid buffers are absent because
// SetParameters creates them, and binds them again whenever it replaces them.
void FluidGPU::BindKernels() {
    ComputeShader& s = *FluidShader;
    auto buffers = [&](Kernel k, bool withNeighbours) {
        s.SetBuffer(_kernels[k], "particles", _particlesBuffer.get());
        if (withNeighbours) s.SetBuffer(_kernels[k], "neighbours", _neighbours.get());
    };
    s.SetBuffer(_kernels[ClearNeighbours], "neighbours", _neighbours.get());
    buffers(FindNeighbours, true);
    buffers(ApplyViscosity, true);
    buffers(ApplyForcesAndMove, false);
    buffers(Ddr, true);
    buffers(ApplyDDR, false);
    buffers(Collisions, false);
    buffers(CalcNextVelocities, false);
    buffers(DrawParticles, true);
    buffers(CountCells, false);
    buffers(ScatterCells, false);
    s.SetTexture(_kernels[Collisions], "renderTexture", renderTexture.get());
    s.SetTexture(_kernels[Collisions], "collisionsTexture", collisionsTexture.get());
    s.SetTexture(_kernels[Collisions], "colliderDistanceField", colliderDistanceField.get());
    s.SetTexture(_kernels[Collisions], "groundDistanceField", groundDistanceField.get());
    s.SetTexture(_kernels[CreateCollisionsDistanceField], "collisionsTexture", collisionsTexture.get());
    s.SetTexture(_kernels[CreateCollisionsDistanceField], "colliderDistanceField", colliderDistanceField.get());
    s.SetTexture(_kernels[DrawParticles], "renderTexture", renderTexture.get());
    s.SetTexture(_kernels[DrawParticles], "collisionsTexture", renderTexture.get());
    s.SetTexture(_kernels[ClearTexture], "renderTexture", renderTexture.get());
}

// Removals are applied even when the solver is off or there is no main camera, so slots queued by
// callers do not pile up. The local view is the main camera and hides the member of the same name,
// which is the raw image.
void FluidGPU::Update() {
    ApplyRemovals();
    Camera* view = Camera::main();
    if (!_running || !view) return;
    const Vec3 lo = view->ViewportToWorldPoint({0, 0, 0}), hi = view->ViewportToWorldPoint({1, 1, 0});
    // Sorting the corners keeps the minimum below the maximum even if the camera is turned so that
    // its viewport corners swap sides.
    const Vec2 viewMin{std::min(lo.x, hi.x), std::min(lo.y, hi.y)}, viewMax{std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
    PlaceCollisionsCamera(viewMin, viewMax);
    _particlesBuffer->SetData(particles.data(), particlesCount);
    SetParameters(viewMin, viewMax);
    Simulate();
    // Overwrites the CPU records with the solved ones. QueueOutOfView has to come after this, as
    // it tests the new positions.
    _particlesBuffer->GetData(particles.data(), particlesCount);
    QueueOutOfView(viewMin, viewMax);
}

// The kernels map world (x, y) to collision texels as world × scale + (size / 2): the collision camera
// looks at the world origin and spans the view's width on both axes.
void FluidGPU::PlaceCollisionsCamera(Vec2 viewMin, Vec2 viewMax) {
    if (!collisoinsCamera) return;
    Transform* t = collisoinsCamera->transform();
    const Vec3 at = t->position();
    t->SetPosition({0, 0, at.z});
    // orthographicSize is half the visible height, and the target texture is square, so half the
    // view's width covers that width on both axes. A view 200 units wide gives 100.
    collisoinsCamera->orthographicSize = (viewMax.x - viewMin.x) * 0.5f;
}

void FluidGPU::SetParameters(Vec2 viewMin, Vec2 viewMax) {
    ComputeShader& s = *FluidShader;
    // The collision mapping uses the ground field's size when there is one, and otherwise the
    // collision texture's.
    const float fieldW = groundDistanceField ? (float)groundDistanceField->width() : (float)collisionsTexture->width();
    const float fieldH = groundDistanceField ? (float)groundDistanceField->height() : (float)collisionsTexture->height();
    const float worldW = viewMax.x - viewMin.x, worldH = viewMax.y - viewMin.y;
    const float h = simulationPars.h;
    // The frame's time is shared among the iterations, so raising their number refines the step
    // without speeding up the liquid: 0.15 over 3 iterations gives 0.05 each.
    const float dt = simulationPars.stepDt / (float)std::max(iterations, 1);
    s.SetVector("screenSize", {(float)Screen::width, (float)Screen::height, 0, 0});
    // Texels per world unit: a field 512 high over a view 200 wide gives 2.56.
    s.SetFloat("world2collisionsScale", fieldH / worldW);
    s.SetVector("world2collisionsOffset", {fieldH / 2, fieldW / 2, 0, 0});
    s.SetVector("distanceFieldCenter", {fieldH / 2, fieldW / 2, 0, 0});
    s.SetFloat("world2ScreenScale", (float)Screen::height / worldH);
    s.SetInt("collisionR", particleCollisionR);
    s.SetFloat("groundDistance", groundDistance);
    // Converts degrees to radians and flips the sign, so 90 degrees becomes about -1.571.
    s.SetFloat("distanceFieldRotation", groundDistanceFieldRotation.z * -0.017453292f);
    s.SetBool("useNeighbours", useNeighbours);
    s.SetInt("particlesCount", particlesCount);
    s.SetInt("maxParticleNeighboursNum", maxParticleNeighboursNum);
    s.SetVector("gravity", {simulationPars.gravity.x, simulationPars.gravity.y, 0, 0});
    s.SetVector("bbRect", {0, 0, (float)renderTexture->width(), (float)renderTexture->height()});
    s.SetFloat("h", h);
    s.SetFloat("h2", h * h);
    s.SetFloat("h_inv", 1 / h);
    s.SetFloat("viscocityA", simulationPars.viscocityA);
    s.SetFloat("viscocityB", simulationPars.viscocityB);
    s.SetFloat("k", simulationPars.k);
    s.SetFloat("knear", simulationPars.knear);
    s.SetFloat("restDensity", simulationPars.restDensity);
    s.SetFloat("epsilon", 1.4e-45f);
    s.SetFloat("I_TO_F", kIntToFloat);
    s.SetInt("F_TO_I", kFloatToInt);
    s.SetFloat("dt", dt);
    s.SetFloat("dt_inv", 1 / dt);
    s.SetFloat("dtK", dt * dt * 0.5f);
    s.SetTexture(_kernels[Collisions], "collisions", collisionsTexture.get());

    // The search grid covers the rectangle particles are kept in, in cells of h; particles outside it
    // (removed next frame) are filed in its border cells.
    const Vec2 gridMin{viewMin.x - kKeptMargin, viewMin.y - kKeptMargin};
    // Rounded up so that a partial cell at the edge is still covered. A view of 200 by 100 with h
    // at 4 gives 300 / 4 = 75 by 200 / 4 = 50 cells, 3750 in all.
    _gridWidth = std::max(1, (int)std::ceil((worldW + 2 * kKeptMargin) / h));
    _gridHeight = std::max(1, (int)std::ceil((worldH + 2 * kKeptMargin) / h));
    const int cells = _gridWidth * _gridHeight;
    // The buffers grow but never shrink, so zooming in reuses the larger ones. New buffers must be
    // bound again in each kernel listed, or those kernels would keep the pointers of the destroyed
    // ones. The first frame always comes through here, which also binds _cellParticles.
    if (!_cellCounts || _cellCounts->count() < cells) {
        _cellCounts = std::make_unique<ComputeBuffer>(cells, 4);
        _cellStarts = std::make_unique<ComputeBuffer>(cells + 1, 4);
        for (Kernel k : {ClearNeighbours, CountCells, PrefixSum, ScatterCells, FindNeighbours}) {
            s.SetBuffer(_kernels[k], "gridCounts", _cellCounts.get());
            s.SetBuffer(_kernels[k], "gridStarts", _cellStarts.get());
            s.SetBuffer(_kernels[k], "gridParticles", _cellParticles.get());
        }
    }
    s.SetVector("gridOrigin", {gridMin.x, gridMin.y, 0, 0});
    s.SetInt("gridWidth", _gridWidth);
    s.SetInt("gridHeight", _gridHeight);
}

// The dispatch order matters, as each kernel works on what earlier ones left in the shared
// buffers. Neighbours are searched once per frame and reused by all iterations, so with several
// iterations the later ones work with pairs found before the first move.
void FluidGPU::Simulate() {
    ComputeShader& s = *FluidShader;
    s.Dispatch(_kernels[ClearTexture], renderTexture->width() / 16, renderTexture->height() / 16, 1);
    // The added group covers the remainder of the division: 40 particles give 3 groups, or 48
    // threads.
    const int groups = ParticleGroups();
    s.Dispatch(_kernels[ClearNeighbours], groups, 1, 1);
    s.Dispatch(_kernels[CountCells], groups, 1, 1);
    s.Dispatch(_kernels[PrefixSum], 1, 1, 1);
    s.Dispatch(_kernels[ScatterCells], groups, 1, 1);
    s.Dispatch(_kernels[FindNeighbours], groups, 1, 1);
    for (int i = 0; i < iterations; ++i) {
        s.Dispatch(_kernels[ApplyViscosity], groups, 1, 1);
        s.Dispatch(_kernels[ApplyForcesAndMove], groups, 1, 1);
        s.Dispatch(_kernels[Ddr], groups, 1, 1);
        s.Dispatch(_kernels[ApplyDDR], groups, 1, 1);
        s.Dispatch(_kernels[Collisions], groups, 1, 1);
        s.Dispatch(_kernels[CalcNextVelocities], groups, 1, 1);
    }
    // Drawn after the step and cleared before the next one, so the collisions never see the picture.
    if (view) s.Dispatch(_kernels[DrawParticles], groups, 1, 1);
}

// Only queues, so slots keep their places until the next update. The bounds are those of the
// search grid, and a particle exactly on the border counts as outside. For a view from -100 to 100
// the kept range is -150 to 150.
void FluidGPU::QueueOutOfView(Vec2 viewMin, Vec2 viewMax) {
    const float x0 = viewMin.x - kKeptMargin, x1 = viewMax.x + kKeptMargin;
    const float y0 = viewMin.y - kKeptMargin, y1 = viewMax.y + kKeptMargin;
    for (int i = 0; i < particlesCount; ++i) {
        const Vec2 p = particles[(size_t)i].pos;
        // Written so that a NaN position counts as outside.
        if (!(p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1)) RemoveParticle(i);
    }
}

void FluidGPU::ReadFields(FieldReader& f) {
    f.ReadObject("simulationPars", [&](FieldReader& p) {
        p.Read("capacity", simulationPars.capacity);
        p.Read("stepDt", simulationPars.stepDt);
        p.Read("h", simulationPars.h);
        p.Read("viscocityA", simulationPars.viscocityA);
        p.Read("viscocityB", simulationPars.viscocityB);
        p.Read("k", simulationPars.k);
        p.Read("knear", simulationPars.knear);
        p.Read("restDensity", simulationPars.restDensity);
        p.Read("collisionR", simulationPars.collisionR);
        p.Read("gravity", simulationPars.gravity);
        // These checks run after the reads and so see the final values. SetParameters divides by
        // both h and the time step, which is why zero is refused for them.
        if (simulationPars.capacity < 1) p.Fail("capacity", "must be at least 1");
        if (simulationPars.h <= 0) p.Fail("h", "must be positive");
        if (simulationPars.stepDt <= 0) p.Fail("stepDt", "must be positive");
    });
    f.Read("maxParticleNeighboursNum", maxParticleNeighboursNum);
    f.Read("iterations", iterations);
    f.Read("useNeighbours", useNeighbours);
    f.Read("particleCollisionR", particleCollisionR);
    f.Read("groundDistance", groundDistance);
    f.Read("groundDistanceFieldRotation", groundDistanceFieldRotation);
    f.Read("FluidShader", _shaderName);
    f.ReadRef("collisoinsCamera", _collisionsCameraObject);
    if (maxParticleNeighboursNum < 1 || maxParticleNeighboursNum > 200)
        f.Fail("maxParticleNeighboursNum", "must be from 1 to 200 (the kernels' largest block)");
    if (iterations < 1) f.Fail("iterations", "must be at least 1");
}

// Points a clone at the cameras copied along with it. Both fields need this, because OnEnable
// resolves the object only when no camera is set.
void FluidGPU::RemapReferences(const CloneMap& map) {
    Remap(collisoinsCamera, map);
    Remap(_collisionsCameraObject, map);
}
