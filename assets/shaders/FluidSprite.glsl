// One particle sprite per quad, tinted by the quad's colour from the skin's colouring mode.
#blend alpha
#vertex
#include "include/SpriteVertex.glsl"
#fragment
#include "include/SpriteFragment.glsl"
