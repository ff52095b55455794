// The bloom's combining pass (GaussianBlur's opShader): the blurred bright parts "_A" added onto the
// sharp image "_B", "_DofIllum" times. "_DofOffset" plays no part in a bloom.
#blend off
#vertex
#include "include/BlitVertex.glsl"
#fragment
uniform sampler2D _A;
uniform sampler2D _B;
uniform float _DofIllum;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec3 sharp = texture(_B, v_uv).rgb;
    vec3 glow = texture(_A, v_uv).rgb;
    fragColor = vec4(min(sharp + glow * _DofIllum, vec3(1.0)), 1.0);
}
