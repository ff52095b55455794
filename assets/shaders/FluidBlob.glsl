// One soft blob of the liquid's density field per quad. Blobs add up where they overlap (a blob peaks
// near 0.08), so the field grows with the local amount of liquid and the liquid quad can threshold it.
#blend additive
#vertex
uniform mat4 _MatrixVP;
uniform mat4 _ObjectToWorld;
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
out vec2 v_uv;
out float v_weight;
void main() {
    v_uv = a_uv;
    v_weight = a_color.a;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_position, 1.0));
}
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
in float v_weight;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_MainTex, v_uv).a * v_weight);
}
