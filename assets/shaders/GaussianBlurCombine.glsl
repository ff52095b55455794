// GaussianBlur's combining pass, a depth-of-field look: the sharp image "_B" stays sharp along a focus
// line across the screen at height 0.5 + "_DofOffset" and gives way to the blurred image "_A" away from
// it, "_DofIllum" setting how quickly (1.5: three quarters blurred at the top and bottom edges).
#blend off
#vertex
#include "include/BlitVertex.glsl"
#fragment
uniform sampler2D _A;
uniform sampler2D _B;
uniform float _DofIllum;
uniform float _DofOffset;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    float blur = clamp(abs(v_uv.y - 0.5 - _DofOffset) * _DofIllum, 0.0, 1.0);
    fragColor = mix(texture(_B, v_uv), texture(_A, v_uv), blur);
}
