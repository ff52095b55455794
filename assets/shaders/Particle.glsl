// Particle quads: the particle's colour (alpha fading over its life) × its sprite × the material colour.
#blend alpha
#vertex
#include "include/SpriteVertex.glsl"
#fragment
#include "include/SpriteFragment.glsl"
