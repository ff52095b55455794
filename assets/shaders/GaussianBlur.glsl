// The blur of GaussianBlur: pass 0 shrinks the image (a 2 × 2 box of bilinear taps, so a quarter-size
// target still sees every source pixel), passes 1 and 2 are the horizontal and vertical halves of a
// 9-tap Gaussian. Each pass overwrites its target.
#blend off
#common
uniform sampler2D _MainTex;
#vertex
#include "include/BlitVertex.glsl"
#fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec2 t = 1.0 / vec2(textureSize(_MainTex, 0));
    fragColor = 0.25 * (texture(_MainTex, v_uv + t * vec2(-1.0, -1.0)) + texture(_MainTex, v_uv + t * vec2(1.0, -1.0)) +
                        texture(_MainTex, v_uv + t * vec2(-1.0, 1.0)) + texture(_MainTex, v_uv + t * vec2(1.0, 1.0)));
}
#pass
#blend off
#vertex
#include "include/BlitVertex.glsl"
#fragment
#include "include/GaussianTaps.glsl"
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = GaussianTaps(_MainTex, v_uv, vec2(1.0 / float(textureSize(_MainTex, 0).x), 0.0));
}
#pass
#blend off
#vertex
#include "include/BlitVertex.glsl"
#fragment
#include "include/GaussianTaps.glsl"
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = GaussianTaps(_MainTex, v_uv, vec2(0.0, 1.0 / float(textureSize(_MainTex, 0).y)));
}
