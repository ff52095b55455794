// The faint pattern of the levels' paper: a grid of small ink dots, as in a dotted notebook, laid in
// world units so it neither stretches with the sprite's scale nor moves with the screen's shape. Drawn
// over the level card, it leaves the card's own colour and only darkens the dots a little.
#blend alpha
#vertex
uniform mat4 _MatrixVP;
uniform mat4 _ObjectToWorld;
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
out vec4 v_color;
out vec2 v_world;
void main() {
    v_color = a_color;
    vec4 world = _ObjectToWorld * vec4(a_position, 1.0);
    v_world = world.xy;
    gl_Position = _MatrixVP * world;
}
#fragment
uniform vec4 _Color;
in vec4 v_color;
in vec2 v_world;
out vec4 fragColor;
void main() {
    const float spacing = 14.0;  // world units between dots
    const float radius = 0.9;
    vec2 cell = (fract(v_world / spacing + 0.5) - 0.5) * spacing;
    // A pixel is about half a world unit on a phone: the edge is softened over about one pixel.
    float dot = 1.0 - smoothstep(radius - 0.4, radius + 0.4, length(cell));
    vec4 ink = v_color * _Color;
    fragColor = vec4(ink.rgb, ink.a * dot);
}
