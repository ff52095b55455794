// Diagnostic lines in world space, in their own colours, on top of everything.
#blend alpha
#vertex
#include "include/ColorVertex.glsl"
#fragment
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
