// Line ribbons baked by LineRenderer: their colours along the line × the material colour × an optional
// texture stretched along the ribbon.
#blend alpha
#vertex
#include "include/SpriteVertex.glsl"
#fragment
#include "include/SpriteFragment.glsl"
