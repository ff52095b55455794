#include "include/CycleB.glsl"
