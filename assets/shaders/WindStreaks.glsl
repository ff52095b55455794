// A wind zone as a player reads it: thin streaks running along the zone's own x axis (the way it blows),
// in lanes across it, each lane at its own pace and spacing, over a faint tint of the zone's fill colour.
// Positions are the zone's local units, so the streaks turn with the zone; both fade out near the edges of
// the zone's bounds.
#blend alpha
#vertex
uniform mat4 _MatrixVP;
uniform mat4 _ObjectToWorld;
in vec3 a_position;
in vec4 a_color;
out vec4 v_color;
out vec2 v_local;
void main() {
    v_color = a_color;
    v_local = a_position.xy;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_position, 1.0));
}
#fragment
uniform vec4 _Color;
uniform vec4 _StreakColor;
uniform float _StreakSpeed;  // world units a second
uniform float _TintAlpha;    // share of the fill colour's alpha kept as the zone's tint
uniform vec4 _ZoneRect;     // the shape's local bounds: min x, min y, max x, max y
uniform vec4 _Time;
in vec4 v_color;
in vec2 v_local;
out vec4 fragColor;
float Hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }
void main() {
    const float lane = 15.0;  // units between streak lanes
    vec2 p = v_local;
    // A slow sway so the lanes do not read as ruled lines.
    p.y += 1.5 * sin(p.x * 0.045 + _Time.y * 1.3);
    float index = floor(p.y / lane);
    float across = abs(fract(p.y / lane) - 0.5) * lane;
    float thickness = 1.0 - smoothstep(0.9, 1.9, across);
    float h = Hash(index), g = Hash(index + 17.0);
    float period = 70.0 + 60.0 * h;
    float dash = 28.0 + 22.0 * g;
    float u = mod(p.x - _Time.y * _StreakSpeed * (0.75 + 0.5 * g) + 400.0 * h, period);
    // Thin at the tail, fullest just behind the head: a streak that moves the way the wind blows.
    float along = u < dash ? pow(sin(3.14159 * u / dash), 0.7) * (0.35 + 0.65 * u / dash) : 0.0;
    vec2 edge = min(v_local - _ZoneRect.xy, _ZoneRect.zw - v_local);
    float inside = smoothstep(0.0, 18.0, edge.x) * smoothstep(0.0, 12.0, edge.y);
    float streak = thickness * along * _StreakColor.a * inside;
    vec4 tint = vec4(v_color.rgb, v_color.a * _TintAlpha * inside);
    float a = streak + tint.a * (1.0 - streak);
    vec3 rgb = a > 0.0 ? (_StreakColor.rgb * streak + tint.rgb * tint.a * (1.0 - streak)) / a : vec3(0.0);
    fragColor = vec4(rgb, a) * _Color;
}
