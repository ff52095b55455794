/*
 * Checks the easing curves against fixed values and against rules that hold for whole families of
 * curves. The point table catches a wrong formula, while the end, symmetry and mirror tests
 * compare curves with themselves or each other. Most comparisons allow a small float tolerance,
 * but the ends of the exponential curves must match exactly.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "platform/tween/Ease.h"

namespace {
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// The values follow from the formulas: InExpo at 0.5 is 2^-5 = 0.03125, and OutBounce at 1/2.75 is
// the moment the first arc reaches 1.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InBack, 0.5f, -0.0876975f},   // dips below the start
    {Ease::OutBack, 0.5f, 1.0876975f},   // already past the end
    {Ease::OutBounce, 0.5f, 0.765625f},  // second hop
    {Ease::OutBounce, 1 / 2.75f, 1.0f},  // first landing
    {Ease::OutElastic, 0.5f, 1.015625f},
};

// The start and end test covers just the curves listed here, so a new one has to be added by hand.
// InOutBack has no entry in the point table and relies on this list and the symmetry test.
const Ease kAll[] = {Ease::Linear,    Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,
                     Ease::InOutCubic, Ease::InSine, Ease::OutSine,   Ease::InOutSine, Ease::InExpo,   Ease::OutExpo,
                     Ease::InOutExpo, Ease::InBack,  Ease::OutBack,   Ease::InOutBack, Ease::OutElastic, Ease::OutBounce};
} // namespace

TEST(EaseTest, CurvesPassThroughKnownPoints) {
    for (const EasePoint& p : kPoints)
        EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 2e-6f) << "ease " << (int)p.ease << " at " << p.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        EXPECT_NEAR(EvaluateEase(e, 0), 0.0f, 1e-6f) << (int)e;
        EXPECT_NEAR(EvaluateEase(e, 1), 1.0f, 1e-6f) << (int)e;
    }
}

TEST(EaseTest, ExponentialEndsAreExact) {
    // The raw formulas give 2^-10 at the far end; a coin flying in must land on the icon exactly.
    EXPECT_EQ(EaseInExpo(0), 0.0f);
    EXPECT_EQ(EaseInExpo(1), 1.0f);
    EXPECT_EQ(EaseOutExpo(0), 0.0f);
    EXPECT_EQ(EaseOutExpo(1), 1.0f);
    EXPECT_EQ(EaseInOutExpo(0), 0.0f);
    EXPECT_EQ(EaseInOutExpo(1), 1.0f);
}

TEST(EaseTest, BackOutOvershootsTenPercentJustAfterMidway) {
    float peak = 0, at = 0;
    for (int i = 0; i <= 10000; ++i) {
        float t = i / 10000.0f;
        float v = EaseOutBack(t);
        // The strict comparison keeps the first of several equal samples.
        if (v > peak) peak = v, at = t;
    }
    // Analytic peak for overshoot 1.70158: 1.100004 at t = 0.580103.
    EXPECT_NEAR(peak, 1.100004f, 1e-5f);
    // Samples lie 0.0001 apart and the curve is nearly flat at its top, so the position gets a
    // wider tolerance than the height.
    EXPECT_NEAR(at, 0.5801f, 2e-4f);
    // A larger constant overshoots further; zero is a plain cubic ease-out.
    EXPECT_GT(EaseOutBack(0.6f, 3.0f), EaseOutBack(0.6f));
    EXPECT_NEAR(EaseOutBack(0.5f, 0.0f), EaseOutCubic(0.5f), 1e-6f);
}

// Points at equal distance from the middle add up to 1: InOutQuad gives 0.125 at 0.25 and 0.875 at
// 0.75.
TEST(EaseTest, InOutCurvesArePointSymmetric) {
    const Ease inOut[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutExpo, Ease::InOutBack};
    for (Ease e : inOut) {
        EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-6f) << (int)e;
        for (float t : {0.1f, 0.25f, 0.4f})
            EXPECT_NEAR(EvaluateEase(e, t) + EvaluateEase(e, 1 - t), 1.0f, 2e-6f) << (int)e << " at " << t;
    }
}

// An out curve is its in curve turned around: OutQuad at 0.3 is 1 - 0.7 * 0.7 = 0.51.
TEST(EaseTest, OutCurvesMirrorInCurves) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic},
                                           {Ease::InSine, Ease::OutSine},
                                           {Ease::InExpo, Ease::OutExpo},
                                           {Ease::InBack, Ease::OutBack}};
    for (auto [in, out] : pairs)
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f})
            EXPECT_NEAR(EvaluateEase(out, t), 1 - EvaluateEase(in, 1 - t), 2e-6f) << (int)out << " at " << t;
}
