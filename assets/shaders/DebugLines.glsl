// Diagnostic lines in world space, in their own colours, on top of everything.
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
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
