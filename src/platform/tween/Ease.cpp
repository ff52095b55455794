/*
 * Computes eased progress from normalised time with small stateless formulas, and EvaluateEase
 * picks one by enum value. Out curves are mostly the in curve turned about the centre, and in-out
 * curves join two half-size copies at (0.5, 0.5). Several curves return their end values directly,
 * because the formula alone would miss them slightly. The power curves have no enum value and must
 * be called directly.
 */
#include "platform/tween/Ease.h"
#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
}

float EaseLinear(float t) { return t; }
float EaseInQuad(float t) { return t * t; }
float EaseOutQuad(float t) { return t * (2 - t); }
// The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 1 - 0.125 = 0.875.
float EaseInOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * 0.5f; }

float EaseInCubic(float t) { return t * t * t; }
float EaseOutCubic(float t) {
    // u runs from -1 to 0, so the cube climbs from -1 to 0 and the added 1 lifts it: t = 0.5 gives
    // -0.125 + 1 = 0.875.
    float u = t - 1;
    return u * u * u + 1;
}
float EaseInOutCubic(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float u = 2 - 2 * t;
    return 1 - u * u * u * 0.5f;
}

// The sine curves reach 0 and 1 only up to cos(pi/2) rounding; pin the ends.
float EaseInSine(float t) { return t >= 1 ? 1.0f : 1 - std::cos(t * kPi * 0.5f); }
float EaseOutSine(float t) { return t >= 1 ? 1.0f : std::sin(t * kPi * 0.5f); }
float EaseInOutSine(float t) { return t >= 1 ? 1.0f : -(std::cos(kPi * t) - 1) * 0.5f; }

float EaseInExpo(float t) { return t <= 0 ? 0.0f : std::exp2(10 * t - 10); }
float EaseOutExpo(float t) { return t >= 1 ? 1.0f : 1 - std::exp2(-10 * t); }
float EaseInOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Both branches give 0.5 at the middle, where the exponent is 0, so the curve has no jump
    // there.
    return t < 0.5f ? std::exp2(20 * t - 10) * 0.5f : (2 - std::exp2(10 - 20 * t)) * 0.5f;
}

float EaseInPower(float t, float rate) { return (float)std::pow((double)t, (double)rate); }
// Undoes EaseInPower at the same rate: with rate 2, 0.5 goes to 0.25 there and 0.25 comes back as
// 0.5 here.
float EaseOutPower(float t, float rate) { return (float)std::pow((double)t, 1.0 / (double)rate); }

// Negative while t < s / (s + 1), about 0.63 for the default overshoot, which is the pull back
// before the move.
float EaseInBack(float t, float s) { return t * t * ((s + 1) * t - s); }
float EaseOutBack(float t, float s) {
    float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
float EaseInOutBack(float t, float s) {
    float k = s * 1.525f;
    if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((k + 1) * u - k) * 0.5f;
    }
    // u runs from -1 to 0; at t = 0.5 the bracket is -1 + 2 = 1, halved to 0.5, which meets the
    // first half.
    float u = 2 * t - 2;
    return (u * u * ((k + 1) * u + k) + 2) * 0.5f;
}

float EaseOutElastic(float t) {
    if (t <= 0) return 0;
    // The formula alone would end at about 1.0005, since the decaying swing is not yet zero at t =
    // 1.
    if (t >= 1) return 1;
    // Three-tenths of the duration per oscillation.
    return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

float EaseOutBounce(float t) {
    // Four parabolic hops of shrinking height; 7.5625 = 2.75^2 makes the first one reach 1 at t = 1/2.75.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Shifts t so that 0 is the middle of this hop, its lowest point at 0.75. At either edge
        // the offset is 0.5 / 2.75, which adds 0.25 and brings the value back to 1; the later hops
        // work the same way with smaller widths.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    if (t >= 1) return 1;
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float EvaluateEase(Ease ease, float t, float overshoot) {
    switch (ease) {
    case Ease::Linear: return EaseLinear(t);
    case Ease::InQuad: return EaseInQuad(t);
    case Ease::OutQuad: return EaseOutQuad(t);
    case Ease::InOutQuad: return EaseInOutQuad(t);
    case Ease::InCubic: return EaseInCubic(t);
    case Ease::OutCubic: return EaseOutCubic(t);
    case Ease::InOutCubic: return EaseInOutCubic(t);
    case Ease::InSine: return EaseInSine(t);
    case Ease::OutSine: return EaseOutSine(t);
    case Ease::InOutSine: return EaseInOutSine(t);
    case Ease::InExpo: return EaseInExpo(t);
    case Ease::OutExpo: return EaseOutExpo(t);
    case Ease::InOutExpo: return EaseInOutExpo(t);
    case Ease::InBack: return EaseInBack(t, overshoot);
    case Ease::OutBack: return EaseOutBack(t, overshoot);
    case Ease::InOutBack: return EaseInOutBack(t, overshoot);
    case Ease::OutElastic: return EaseOutElastic(t);
    case Ease::OutBounce: return EaseOutBounce(t);
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets here, and it
    // moves linearly.
    return t;
}
