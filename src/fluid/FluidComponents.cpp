/*
 * Enters the liquid's component types in ComponentRegistry, each under a string equal to its class
 * name. A scene can name these types only after RegisterFluidComponents has run.
 */
#include "fluid/FluidComponents.h"

#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "fluid/FluidCollider.h"
#include "fluid/FluidEmitter.h"
#include "fluid/FluidGPU.h"
#include "fluid/FluidGPUBlock.h"
#include "fluid/Ground.h"
#include "fluid/PointEmitter.h"
#include "platform/scene/ComponentRegistry.h"

// A new component needs both its include above and a line here.
void RegisterFluidComponents() {
    ComponentRegistry::Register<ChipmunkCollider>("ChipmunkCollider");
    ComponentRegistry::Register<Fluid>("Fluid");
    ComponentRegistry::Register<FluidCollider>("FluidCollider");
    ComponentRegistry::Register<FluidEmitter>("FluidEmitter");
    ComponentRegistry::Register<FluidGPU>("FluidGPU");
    ComponentRegistry::Register<FluidGPUBlock>("FluidGPUBlock");
    ComponentRegistry::Register<Ground>("Ground");
    ComponentRegistry::Register<PointEmitter>("PointEmitter");
}
