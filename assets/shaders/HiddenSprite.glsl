// A hidden picture that shows only where the liquid is: the sprite × its colour, faded in by the liquid's
// density field at this screen point and by an optional mask drawn over the level picture ("_MaskTex",
// sampled at the part of the level picture the sprite covers: "_MaskUV_Rect" = x0, y0, x1, y1).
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
    float liquid = smoothstep(0.27, 0.41, texture(_FluidDistanceField, gl_FragCoord.xy / _ScreenParams.xy).a);
    float mask = texture(_MaskTex, mix(_MaskUV_Rect.xy, _MaskUV_Rect.zw, v_uv)).a;
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    fragColor = vec4(c.rgb, c.a * liquid * mask);
}
