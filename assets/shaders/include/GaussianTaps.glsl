// The 9-tap Gaussian of GaussianBlur's separable passes. `texel` is one texel along the pass's axis in
// uv units: (1 / width, 0) for the horizontal pass, (0, 1 / height) for the vertical one.
const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
vec4 GaussianTaps(sampler2D tex, vec2 uv, vec2 texel) {
    vec4 sum = texture(tex, uv) * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(tex, uv + texel * float(i)) * kWeights[i];
        sum += texture(tex, uv - texel * float(i)) * kWeights[i];
    }
    return sum;
}
