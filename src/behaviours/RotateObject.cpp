/*
 * Hands the object's Euler angles to the fluid once, at start; later turns are not passed on, and
 * without a fluid nothing happens.
 */
#include "behaviours/RotateObject.h"

#include "fluid/Fluid.h"
#include "fluid/IFluidController.h"
#include "platform/scene/GameObject.h"

void RotateObject::Start() {
    if (Fluid* fluid = IFluidController::Instance().GetFluid()) fluid->groundCollisionsRotation = transform()->eulerAngles();
}
