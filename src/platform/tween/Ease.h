#pragma once
// Ease curves: pure functions from normalised time t in [0, 1] to eased progress. Every curve maps 0 to 0
// and 1 to 1; back and elastic curves leave [0, 1] in between (overshoot), which tweens apply unclamped.

/// The standard back overshoot: a back ease-out peaks about 10 % past its end value.
inline constexpr float kBackOvershoot = 1.70158f;

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    OutElastic,
    OutBounce,
};

float EaseLinear(float t);
float EaseInQuad(float t);
float EaseOutQuad(float t);
float EaseInOutQuad(float t);
float EaseInCubic(float t);
float EaseOutCubic(float t);
float EaseInOutCubic(float t);
float EaseInSine(float t);
float EaseOutSine(float t);
float EaseInOutSine(float t);
/// The exponential curves are exact at both ends (the raw formula misses 0 or 1 by 2^-10).
float EaseInExpo(float t);
float EaseOutExpo(float t);
float EaseInOutExpo(float t);
float EaseInBack(float t, float overshoot = kBackOvershoot);
float EaseOutBack(float t, float overshoot = kBackOvershoot);
/// The in-out form scales the overshoot by 1.525 so each half overshoots like the one-sided curves.
float EaseInOutBack(float t, float overshoot = kBackOvershoot);
float EaseOutElastic(float t);
float EaseOutBounce(float t);
/// t to the power `rate` (rate > 1 starts slowly), and its mirror t to the power 1 / rate.
float EaseInPower(float t, float rate);
float EaseOutPower(float t, float rate);

/// The curve `ease` at t; `overshoot` is read by the back curves only.
float EvaluateEase(Ease ease, float t, float overshoot = kBackOvershoot);
