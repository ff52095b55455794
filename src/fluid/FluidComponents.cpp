#include "fluid/FluidComponents.h"

#include "fluid/Fluid.h"
#include "fluid/FluidEmitter.h"
#include "fluid/PointEmitter.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterFluidComponents() {
    ComponentRegistry::Register<Fluid>("Fluid");
    ComponentRegistry::Register<FluidEmitter>("FluidEmitter");
    ComponentRegistry::Register<PointEmitter>("PointEmitter");
}
