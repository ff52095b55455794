// Vertex stage of full-target copies and filters: a quad already in view space (no object transform),
// its texture coordinate handed on as v_uv.
uniform mat4 _MatrixVP;
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = _MatrixVP * vec4(a_position, 1.0);
}
