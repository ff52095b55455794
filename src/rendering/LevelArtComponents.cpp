/*
 * Ties each level art class to its scene-file name, so it has to run before scenes using them
 * load.
 */
#include "rendering/LevelArtComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "rendering/ArtSprite.h"
#include "rendering/LevelShape.h"
#include "rendering/ProgressFill.h"

void RegisterArtComponents() {
    ComponentRegistry::Register<LevelShape>("LevelShape");
    ComponentRegistry::Register<ArtSprite>("ArtSprite");
    ComponentRegistry::Register<ProgressFill>("ProgressFill");
}
