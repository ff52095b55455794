/*
 * Searches for the liquid on every call and keeps no pointer to it.
 */
#include "fluid/StandInFluidController.h"

#include "fluid/Fluid.h"
#include "platform/scene/GameObject.h"

Fluid* StandInFluidController::GetFluid() { return GameObject::FindObjectOfType<Fluid>(); }
