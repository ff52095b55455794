// A hidden picture that the liquid reveals: the sprite × its colour (a faint alpha when hidden), brightened
// towards full where the liquid's density field at this screen point shows liquid near, and cut by an
// optional mask drawn over the level picture ("_MaskTex", white when none; sampled at the part of the level
// picture the sprite covers: "_MaskUV_Rect" = x0, y0, x1, y1). Fading the colour still fades it away.
#blend alpha
#vertex
#include "include/SpriteVertex.glsl"
#fragment
uniform sampler2D _MainTex;
uniform sampler2D _FluidDistanceField;
uniform sampler2D _MaskTex;
uniform vec4 _MaskUV_Rect;
uniform vec4 _Color;
uniform vec4 _ScreenParams;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    // The field spreads a little past the liquid's outline, so the picture lights up as the liquid arrives.
    float liquid = smoothstep(0.05, 0.3, texture(_FluidDistanceField, gl_FragCoord.xy / _ScreenParams.xy).a);
    float mask = texture(_MaskTex, mix(_MaskUV_Rect.xy, _MaskUV_Rect.zw, v_uv)).a;
    const float kReveal = 2.0;  // a hidden picture's usual 0.35 alpha is full where the liquid is
    vec4 t = texture(_MainTex, v_uv);
    float a = t.a * min(1.0, v_color.a * (1.0 + kReveal * liquid)) * _Color.a * mask;
    fragColor = vec4(t.rgb * v_color.rgb * _Color.rgb, a);
}
