/*
 * Connects pointer and keyboard to the liquid, the drawn lines and the skins of the sandbox scene.
 * ReadFields takes the scene references, Awake resolves them to components, and Start readies the
 * drawing and shows the first skin before Update begins to route input. A missing object leaves a
 * null pointer, and the actions that need it then do nothing.
 */
#include "app/SandboxController.h"
#include "drawing/DrawColliderManager.h"
#include "fluid/Fluid.h"
#include "fluid/FluidPlugin.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "progression/Skin.h"
#include "progression/SkinsManager.h"
#include "rendering/FluidQuad.h"
#include "rendering/FluidSkinApplier.h"
#include "rendering/FluidSpritesRenderer.h"

namespace {
const char* RenderTypeName(FluidRenderType t) {
    switch (t) {
    case FluidRenderType::Quad: return "Quad";
    case FluidRenderType::Sprites: return "Sprites";
    default: return "Both";
    }
}
} // namespace

void SandboxController::ReadFields(FieldReader& f) {
    f.ReadRef("fluid", _fluidObject);
    f.ReadRef("drawing", _drawingObject);
    f.ReadRef("fluidQuad", _fluidQuadObject);
    f.ReadRef("fluidSprites", _fluidSpritesObject);
}

void SandboxController::Awake() {
    // The sandbox is a level: its colliders export themselves into a fresh native space when they start.
    FluidPlugin::RecreateShapeSpace();
    _fluid = _fluidObject ? _fluidObject->GetComponent<Fluid>() : nullptr;
    _drawing = _drawingObject ? _drawingObject->GetComponent<DrawColliderManager>() : nullptr;
    _skins = SkinsManager::Instance().AllSkins();
}

// Too high a start number is reported and replaced by 0 here, because ShowSkin would silently wrap
// it to some other skin.
void SandboxController::Start() {
    if (_drawing) _drawing->OnAfterLevelLoaded();
    int first = startSkin;
    if (first >= skinCount() && !_skins.empty()) {
        Log::Error("--skin {}: there are {} skins, numbered 0 to {}; showing skin 0", first, skinCount(), skinCount() - 1);
        first = 0;
    }
    ShowSkin(first);
    Log::Info("sandbox: draw with the mouse; S next skin, 1-9 a skin, C collision mode, R reset");
}

void SandboxController::Update() {
    RoutePointer();
    TakeKeys();
}

void SandboxController::RoutePointer() {
    if (!_drawing) return;
    for (const PointerEvent& e : Input::events()) {
        switch (e.kind) {
        case PointerEvent::Kind::Press: _drawing->OnMouseDown(e.position); break;
        case PointerEvent::Kind::Drag: _drawing->OnMouseDrag(e.position); break;
        case PointerEvent::Kind::Release: _drawing->OnMouseUp(e.position); break;
        }
    }
}

void SandboxController::TakeKeys() {
    // Joined in one test, so both keys in the same frame advance by one skin, not two.
    if (Input::GetKeyDown(KeyCode::S) || Input::GetKeyDown(KeyCode::Tab)) ShowSkin(_currentSkin + 1);
    // Digits count from 1 and indices from 0. A digit beyond the list wraps: with 5 skins, key 9
    // gives index 8 and shows index 3.
    for (int k = 1; k <= 9; ++k)
        if (Input::GetKeyDown(DigitKey(k))) ShowSkin(k - 1);
    if (Input::GetKeyDown(KeyCode::C)) ToggleCollisionMode();
    if (Input::GetKeyDown(KeyCode::R)) ResetSandbox();
}

void SandboxController::ShowSkin(int index) {
    if (_skins.empty()) return;
    // The remainder is taken twice because % keeps the sign in C++: with 12 skins, -1 becomes 11
    // and 12 becomes 0.
    _currentSkin = ((index % skinCount()) + skinCount()) % skinCount();
    const Skin& skin = *_skins[_currentSkin];
    FluidQuad* quad = _fluidQuadObject ? _fluidQuadObject->GetComponent<FluidQuad>() : nullptr;
    FluidSpritesRenderer* sprites = _fluidSpritesObject ? _fluidSpritesObject->GetComponent<FluidSpritesRenderer>() : nullptr;
    FluidSkinApplier::ApplySkin(skin, quad, sprites);
    // The number logged counts from 1, while the --skin option counts from 0.
    Log::Info("sandbox: skin {} of {}, {} ({})", _currentSkin + 1, skinCount(), skin.name, RenderTypeName(skin.renderType));
}

void SandboxController::ToggleCollisionMode() {
    if (!_fluid) return;
    _fluid->ChipmunkCollisions = !_fluid->ChipmunkCollisions;
    Log::Info("sandbox: contacts by {}", _fluid->ChipmunkCollisions ? "the native shape space" : "engine colliders");
}

// Readies the drawing with the same call as Start. The skin and the collision mode stay as they
// were.
void SandboxController::ResetSandbox() {
    if (_fluid) _fluid->RemoveAllParticles();
    if (_drawing) _drawing->OnAfterLevelLoaded();
    Log::Info("sandbox: reset");
}
