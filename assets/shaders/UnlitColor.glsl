// Unlit mesh in one colour, tinted by the vertex colours (white when the mesh has none).
#blend alpha
#vertex
uniform mat4 _MatrixVP;
uniform mat4 _ObjectToWorld;
in vec3 a_position;
in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_position, 1.0));
}
#fragment
uniform vec4 _Color;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color * _Color;
}
