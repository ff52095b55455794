// A picture filling up like a glass: the picture's own shape, in _FillColor, below a level of _Progress
// (0..1 of the picture's height) whose surface ripples with time and carries a light rim; the picture's dark
// outline is left uncovered.
#blend alpha
#vertex
#include "include/SpriteVertex.glsl"
#fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _FillColor;
uniform float _Progress;
uniform vec4 _Time;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec4 texel = texture(_MainTex, v_uv);
    // The picture's dark outline stays drawn over the fill, as the rim of a glass would.
    float lit = smoothstep(0.2, 0.35, dot(texel.rgb, vec3(0.299, 0.587, 0.114)));
    float shape = texel.a * lit * v_color.a * _Color.a;
    float level = clamp(_Progress, 0.0, 1.0);
    // No ripple when empty or full: a wave must not poke out of an empty glass or dent a full one.
    float wave = 0.025 * sin(v_uv.x * 14.0 + _Time.y * 5.0) * level * (1.0 - level);
    float surface = level + wave - v_uv.y;
    float below = step(0.0, surface) * step(0.001, level);
    float rim = below * (1.0 - smoothstep(0.0, 0.05, surface));
    vec3 rgb = mix(_FillColor.rgb, vec3(1.0), 0.6 * rim);
    fragColor = vec4(rgb, shape * below * _FillColor.a);
}
