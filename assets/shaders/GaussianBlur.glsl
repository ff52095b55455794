// The blur of GaussianBlur: pass 0 shrinks the image (a 2 × 2 box of bilinear taps, so a quarter-size
// target still sees every source pixel), passes 1 and 2 are the horizontal and vertical halves of a
// 9-tap Gaussian. Each pass overwrites its target.
#blend off
#common
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
#vertex
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = _MatrixVP * vec4(a_position, 1.0);
}
#fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec2 t = 1.0 / vec2(textureSize(_MainTex, 0));
    fragColor = 0.25 * (texture(_MainTex, v_uv + t * vec2(-1.0, -1.0)) + texture(_MainTex, v_uv + t * vec2(1.0, -1.0)) +
                        texture(_MainTex, v_uv + t * vec2(-1.0, 1.0)) + texture(_MainTex, v_uv + t * vec2(1.0, 1.0)));
}
#pass
#blend off
#vertex
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = _MatrixVP * vec4(a_position, 1.0);
}
#fragment
in vec2 v_uv;
out vec4 fragColor;
const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
void main() {
    float dx = 1.0 / float(textureSize(_MainTex, 0).x);
    vec4 sum = texture(_MainTex, v_uv) * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(_MainTex, v_uv + vec2(dx * float(i), 0.0)) * kWeights[i];
        sum += texture(_MainTex, v_uv - vec2(dx * float(i), 0.0)) * kWeights[i];
    }
    fragColor = sum;
}
#pass
#blend off
#vertex
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = _MatrixVP * vec4(a_position, 1.0);
}
#fragment
in vec2 v_uv;
out vec4 fragColor;
const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
void main() {
    float dy = 1.0 / float(textureSize(_MainTex, 0).y);
    vec4 sum = texture(_MainTex, v_uv) * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(_MainTex, v_uv + vec2(0.0, dy * float(i))) * kWeights[i];
        sum += texture(_MainTex, v_uv - vec2(0.0, dy * float(i))) * kWeights[i];
    }
    fragColor = sum;
}
