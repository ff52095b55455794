// A plain copy of _MainTex over the whole target.
#blend off
#vertex
#include "include/BlitVertex.glsl"
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
