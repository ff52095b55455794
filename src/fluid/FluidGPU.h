#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Camera;
class ComputeBuffer;
class ComputeShader;
class GameObject;
class RawImage;
class RenderTexture;
class Texture2D;

/// A liquid that runs its whole solver (neighbour search, viscosity, double density relaxation,
/// collisions) as compute kernels, with the colliders taken from what the collision camera draws into
/// `collisionsTexture`. It keeps its own particle records and does not use the native module. Each frame
/// it applies queued removals, uploads the particles, sets the kernels' parameters, dispatches them and
/// reads the particles back; particles that left the view by more than 50 world units are queued for
/// removal. Without GL ES 3.1 compute it says so once in the log and switches itself off.
class FluidGPU : public ComponentOf<FluidGPU> {
public:
    struct SimulationPars {
        int32_t capacity = 20000;
        float stepDt = 0.15f;  ///< simulated seconds per frame
        float h = 4;
        float viscocityA = 8;
        float viscocityB = 0.5f;
        float k = 20;
        float knear = 80;
        float restDensity = 3;
        float collisionR = 1;  ///< not passed to the kernels
        Vec2 gravity{0, -12};
    };
    /// The element of the particle buffer, laid out as the kernels read it.
    struct GPUParticle {
        Vec2 pos;
        Vec2 prevPos;
        Vec2 velocity;
        int32_t dispX = 0;  ///< displacement in fixed point, world units × kFloatToInt
        int32_t dispY = 0;
    };
    struct GPUParticleNeighbour {
        int32_t particleIdx = -1;
        float dist = 0;
    };
    static constexpr int kFloatToInt = 262144;
    static constexpr float kIntToFloat = 3.8146973e-6f;
    static constexpr int kThreadsPerGroup = 16;
    /// How far outside the camera's view a particle may go before it is removed, world units.
    static constexpr float kKeptMargin = 50;

    FluidGPU();
    /// A copy takes the designer's fields; it makes its own buffers and textures when first enabled.
    FluidGPU(const FluidGPU& o);
    ~FluidGPU() override;

    SimulationPars simulationPars;
    std::vector<GPUParticle> particles;
    std::vector<GPUParticleNeighbour> neighbours;
    int maxParticleNeighboursNum = 200;
    int particlesCount = 0;
    int iterations = 1;
    bool useNeighbours = true;
    int particleCollisionR = 2;  ///< texels of collisionsTexture
    float groundDistance = 0.5f;
    Vec3 groundDistanceFieldRotation{};  ///< Euler degrees
    std::shared_ptr<ComputeShader> FluidShader;
    std::unique_ptr<RenderTexture> renderTexture;
    /// The scene's raw-image element, when it has one: it shows renderTexture, into which the particles are
    /// then drawn each frame ("drawParticles", brighter where they crowd).
    RawImage* view = nullptr;
    Camera* collisoinsCamera = nullptr;
    std::unique_ptr<RenderTexture> collisionsTexture;
    std::unique_ptr<RenderTexture> colliderDistanceField;
    /// Red below groundDistance is inside the ground; none means no ground.
    std::shared_ptr<Texture2D> groundDistanceField;

    void AddParticle(Vec2 pos, Vec2 velocity, uint16_t tag);
    /// Queues the slot; the removal happens at the start of the next frame.
    void RemoveParticle(int idx);
    const std::vector<int>& particlesToRemove() const { return _particlesToRemove; }
    /// Applies the queued removals: ascending sort, then from the highest slot down the last particle
    /// fills the slot. Repeated slots are removed once.
    void ApplyRemovals();
    /// True once the kernels are compiled and bound.
    bool running() const { return _running; }
    /// Work groups of a per-particle dispatch: particlesCount / 16 + 1.
    int ParticleGroups() const { return particlesCount / kThreadsPerGroup + 1; }

    void OnEnable() override;
    void Update() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    enum Kernel {
        ClearNeighbours, CountCells, PrefixSum, ScatterCells, FindNeighbours, ApplyViscosity, ApplyForcesAndMove,
        Ddr, ApplyDDR, Collisions, CalcNextVelocities, CreateCollisionsDistanceField, DrawParticles, ClearTexture,
        KernelCount
    };
    bool Setup();
    void BindKernels();
    void SetParameters(Vec2 viewMin, Vec2 viewMax);
    void PlaceCollisionsCamera(Vec2 viewMin, Vec2 viewMax);
    void Simulate();
    void QueueOutOfView(Vec2 viewMin, Vec2 viewMax);

    bool _initialised = false;
    bool _running = false;
    std::string _shaderName = "FluidGPU";
    GameObject* _collisionsCameraObject = nullptr;  // scene reference, resolved when first enabled
    std::unique_ptr<ComputeBuffer> _particlesBuffer;
    std::unique_ptr<ComputeBuffer> _neighbours;
    std::unique_ptr<ComputeBuffer> _cellCounts, _cellStarts, _cellParticles;  // the search grid
    int _gridWidth = 0, _gridHeight = 0;
    int _kernels[KernelCount] = {};
    std::vector<int> _particlesToRemove;
};
