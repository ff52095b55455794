#include "fluid/IFluidController.h"

#include "fluid/StandInFluidController.h"

namespace {
StandInFluidController g_standIn;
IFluidController* g_installed = nullptr;
} // namespace

IFluidController& IFluidController::Instance() { return g_installed ? *g_installed : g_standIn; }

// Ownership stays with the caller.
void IFluidController::SetInstance(IFluidController* controller) { g_installed = controller; }
