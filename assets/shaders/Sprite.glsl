// Unlit sprite: vertex colour × texture × material colour, blended over what is behind.
#blend alpha
#vertex
#include "include/SpriteVertex.glsl"
#fragment
#include "include/SpriteFragment.glsl"
