// A plain copy of _MainTex over the whole target.
#blend off
#vertex
uniform mat4 _MatrixVP;
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = _MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
