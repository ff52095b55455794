// Unlit mesh in one colour, tinted by the vertex colours (white when the mesh has none).
#blend alpha
#vertex
#include "include/ColorVertex.glsl"
#fragment
uniform vec4 _Color;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color * _Color;
}
