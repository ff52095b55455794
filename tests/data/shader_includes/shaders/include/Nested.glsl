// An include that includes another.
#include "include/Tint.glsl"
