#pragma once
// What the liquid needs from the game controller: the layers of the items that react to it, the calls
// around each engine-collider pass, and the time of the last emitted particle. The controller installs
// itself with SetInstance; until one does (tests, tools, a scene without a controller) a stand-in that
// reports nothing and finds the scene's Fluid answers instead.

class Collider2D;
class Fluid;

class IFluidController {
public:
    virtual ~IFluidController() = default;

    /// The liquid of the running scene, or nullptr.
    virtual Fluid* GetFluid() = 0;
    /// One bit per physics layer that holds a special collider.
    virtual int SpecialCollidersAllLayersMask() const = 0;
    /// Once before each engine-collider pass.
    virtual void OnStartSpecialCollissions() = 0;
    /// For every trigger collider that touches particle `particleIdx` during the pass.
    virtual void OnSpecialCollission(int particleIdx, Collider2D* hit) = 0;
    /// Once after each engine-collider pass.
    virtual void OnEndSpecialCollissions() = 0;
    /// A tap added a particle at this engine time (seconds); the level-failed test reads it.
    virtual void SetLastEmitTime(float time) = 0;

    /// The installed controller, else the stand-in.
    static IFluidController& Instance();
    /// Installs a controller; nullptr restores the stand-in.
    static void SetInstance(IFluidController* controller);
};
