#pragma once
// The module's ground field, for the solver's ground pass.

#include "native/GroundField.h"

// The field built by the last FluidInitGround, or null when there is none.
GroundField* ActiveGroundField();
