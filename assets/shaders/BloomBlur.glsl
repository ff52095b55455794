// The blur of the bloom (GaussianBlur in the Quarter mode): pass 0 keeps only what is brighter than
// kThreshold, shrunk with a 2 × 2 box of bilinear taps; passes 1 and 2 are the horizontal and vertical
// halves of the 9-tap Gaussian. The paper of a level sits near 0.94: it glows a little into the dark lines
// beside it, and the white highlights glow most.
#blend off
#common
uniform sampler2D _MainTex;
#vertex
#include "include/BlitVertex.glsl"
#fragment
in vec2 v_uv;
out vec4 fragColor;
const float kThreshold = 0.92;
// A soft knee, so a colour just over the threshold does not switch its glow on with a hard edge.
const float kKnee = 0.03;
vec3 Bright(vec3 c) {
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    float soft = clamp(l - kThreshold + kKnee, 0.0, 2.0 * kKnee);
    soft = soft * soft / (4.0 * kKnee + 1e-4);
    float over = max(soft, l - kThreshold);
    return c * (over / max(l, 1e-4));
}
void main() {
    vec2 t = 1.0 / vec2(textureSize(_MainTex, 0));
    vec3 sum = Bright(texture(_MainTex, v_uv + t * vec2(-1.0, -1.0)).rgb) + Bright(texture(_MainTex, v_uv + t * vec2(1.0, -1.0)).rgb) +
               Bright(texture(_MainTex, v_uv + t * vec2(-1.0, 1.0)).rgb) + Bright(texture(_MainTex, v_uv + t * vec2(1.0, 1.0)).rgb);
    fragColor = vec4(0.25 * sum, 1.0);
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
