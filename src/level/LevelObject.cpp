/*
 * Prepares a level's root object in two stages. Awake resets the fluid's shape space and makes
 * sure there is a background; Start shows the level UI and records and logs the reasons the level
 * cannot be won. The check waits for Start because it needs the level's colliders in place.
 */
#include "level/LevelObject.h"
#include "fluid/FluidPlugin.h"
#include "level/HUD.h"
#include "level/LevelPlayability.h"
#include "level/LevelUI.h"
#include "level/PlainSprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

// The card sits behind everything in the level.
namespace {
constexpr int kCardSortingOrder = -1000;
} // namespace

void LevelObject::ReadFields(FieldReader& f) {
    f.Read("size", size);
    f.Read("backgroundColor", backgroundColor);
}

void LevelObject::Awake() {
    FluidPlugin::RecreateShapeSpace();
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<SpriteRenderer>();
    // A sprite already on the renderer is kept with its own color and order. A size of zero or
    // less makes no card.
    if (renderer->sprite || size.x <= 0 || size.y <= 0) return;
    renderer->sprite = PlainSprite::Create(size);
    renderer->color = backgroundColor;
    renderer->sortingOrder = kCardSortingOrder;
}

void LevelObject::Start() {
    if (HUD::Instance && HUD::Instance->levelUI) HUD::Instance->levelUI->Show();
    // A designer's slip the player could only meet as a level that never ends.
    _problems = LevelPlayability::Problems(*gameObject());
    for (const std::string& problem : _problems)
        Log::Warning("level {}: cannot be won: {}", gameObject()->scene() ? gameObject()->scene()->name() : gameObject()->name, problem);
}
