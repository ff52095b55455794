/*
 * Ties five level behaviours to the strings by which scene files name them. Each string equals its
 * class name, so changing one here breaks the scenes that still use the old name.
 */
#include "behaviours/BehaviourComponents.h"

#include "behaviours/AlwaysRotate.h"
#include "behaviours/Floating.h"
#include "behaviours/FrameByFrameAnimation.h"
#include "behaviours/Move.h"
#include "behaviours/RotateObject.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterBehaviourComponents() {
    ComponentRegistry::Register<Move>("Move");
    ComponentRegistry::Register<AlwaysRotate>("AlwaysRotate");
    ComponentRegistry::Register<Floating>("Floating");
    ComponentRegistry::Register<FrameByFrameAnimation>("FrameByFrameAnimation");
    ComponentRegistry::Register<RotateObject>("RotateObject");
}
