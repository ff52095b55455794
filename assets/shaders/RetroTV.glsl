// RetroTV: an old television's picture. The image bows outward about the centre (the middle of each
// edge stays put, the corners round off into black), every "_ScanlinePixels" rows of the target hold one
// dark scan line, and the corners darken by "_Vignette".
#blend off
#vertex
#include "include/BlitVertex.glsl"
#fragment
uniform sampler2D _MainTex;
uniform float _ScanlineDarkness;
uniform float _ScanlinePixels;
uniform float _Vignette;
uniform float _Curvature;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec2 c = v_uv * 2.0 - 1.0;
    // Divided by (1 + k) so the edges' midpoints map onto themselves and only the corners leave the image.
    vec2 bent = c * (1.0 + _Curvature * dot(c, c)) / (1.0 + _Curvature);
    if (abs(bent.x) > 1.0 || abs(bent.y) > 1.0) {
        fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    vec3 colour = texture(_MainTex, bent * 0.5 + 0.5).rgb;
    // Whole rows: cos of a whole number of half turns is exactly +1 or -1, so even two-pixel lines show.
    float row = floor(gl_FragCoord.y);
    float line = 0.5 + 0.5 * cos(row * 6.2831853 / _ScanlinePixels);
    colour *= 1.0 - _ScanlineDarkness * line;
    colour *= 1.0 - _Vignette * smoothstep(0.5, 1.41421356, length(c));
    fragColor = vec4(colour, 1.0);
}
