// Closes the loop back to CycleA.
#include "include/CycleA.glsl"
