// The liquid surface over the whole view: the density field drawn this frame ("_FluidDistanceField",
// covering the camera's view) becomes a body of liquid in "_FluidColor". A soft threshold gives the
// outline. Only a band just inside the outline is shaded: there the slope of the field gives the surface
// a rounded, meniscus-like normal, lit from the upper left with a small glint, and the thin liquid is a
// little lighter. Above the band the field is clamped, so the body is one flat colour however many blobs
// overlap (the blob budget can leave pair blobs out of part of a large body).
#blend alpha
#vertex
uniform mat4 _MatrixVP;
uniform mat4 _ObjectToWorld;
in vec3 a_position;
void main() {
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_position, 1.0));
}
#fragment
uniform sampler2D _FluidDistanceField;
uniform vec4 _FluidColor;
uniform vec4 _ScreenParams;
out vec4 fragColor;

const float kEdge = 0.30;        // field level of the liquid's outline
const float kEdgeSoftness = 0.06;
const float kBand = 0.16;        // field levels above the outline that still count as the rim
const vec3 kLight = vec3(-0.5, 0.7, 0.5);

float Rim(vec2 uv) { return min(texture(_FluidDistanceField, uv).a, kEdge + kBand); }

void main() {
    vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
    float f = texture(_FluidDistanceField, uv).a;
    float cover = smoothstep(kEdge - kEdgeSoftness, kEdge + kEdgeSoftness, f);
    if (cover <= 0.0) discard;

    vec2 texel = 2.0 / vec2(textureSize(_FluidDistanceField, 0));
    float dx = Rim(uv + vec2(texel.x, 0.0)) - Rim(uv - vec2(texel.x, 0.0));
    float dy = Rim(uv + vec2(0.0, texel.y)) - Rim(uv - vec2(0.0, texel.y));
    vec3 n = normalize(vec3(-dx, -dy, 0.12));
    vec3 l = normalize(kLight);
    float diffuse = 0.9 + 0.1 * dot(n, l);
    float glint = pow(max(dot(reflect(-l, n), vec3(0.0, 0.0, 1.0)), 0.0), 20.0) * 0.45;

    float rim = 1.0 - smoothstep(kEdge, kEdge + kBand, f);
    vec3 body = _FluidColor.rgb * diffuse * (1.0 + 0.14 * rim);
    vec3 rgb = min(body + vec3(glint), vec3(1.0));
    fragColor = vec4(rgb, _FluidColor.a * cover);
}
