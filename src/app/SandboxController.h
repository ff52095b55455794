#pragma once
#include <vector>
#include "common/ExecutionOrder.h"
#include "platform/scene/Component.h"

class DrawColliderManager;
class Fluid;
class FluidQuad;
class FluidSpritesRenderer;
class GameObject;
struct Skin;

/// Runs the liquid sandbox: routes the pointer to the drawn lines and takes the sandbox keys —
/// S or Tab: next skin, 1..9: that skin, C: collision mode (engine colliders / native shapes), R: reset.
class SandboxController : public ComponentOf<SandboxController> {
public:
    /// Skin shown first (index over every list of assets/skins.json); the `--skin` option sets it.
    static inline int startSkin = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::GameController; }
    void ReadFields(FieldReader& f) override;

    void ShowSkin(int index);
    void ToggleCollisionMode();
    void ResetSandbox();
    int skinCount() const { return (int)_skins.size(); }
    int currentSkin() const { return _currentSkin; }

private:
    void RoutePointer();
    void TakeKeys();

    GameObject* _fluidObject = nullptr;
    GameObject* _drawingObject = nullptr;
    GameObject* _fluidQuadObject = nullptr;
    GameObject* _fluidSpritesObject = nullptr;
    Fluid* _fluid = nullptr;
    DrawColliderManager* _drawing = nullptr;
    std::vector<Skin*> _skins;  // the catalogue's, every list
    int _currentSkin = -1;
};
