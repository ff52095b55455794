#include "level/LevelComponents.h"
#include "level/CheckPoints.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterLevelComponents() { ComponentRegistry::Register<CheckPoints>("CheckPoints"); }
