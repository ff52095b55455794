#pragma once

/// Makes Fluid, FluidEmitter and PointEmitter available to scene files under those type names.
void RegisterFluidComponents();
