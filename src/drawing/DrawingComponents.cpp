/*
 * Ties each drawing component class to the string scene data uses for it; renaming a class must
 * leave its string unchanged.
 */
#include "drawing/DrawingComponents.h"

#include "drawing/DrawCollider.h"
#include "drawing/DrawColliderManager.h"
#include "platform/scene/ComponentRegistry.h"

// The geometry helpers are not components.
void RegisterDrawingComponents() {
    ComponentRegistry::Register<DrawCollider>("DrawCollider");
    ComponentRegistry::Register<DrawColliderManager>("DrawColliderManager");
}
