/*
 * Checks the easing curves as plain functions of progress, first at sampled points against their
 * formulas, then at and beyond both ends.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using eng::Ease;
using eng::Evaluate;

TEST(Ease, EachEasingAtAFewPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float halfPi = 1.5707963f;
    // The quad and cubic rows follow 1 - (1 - t)^n: the quad at 0.25 gives 1 - 0.5625 = 0.4375,
    // the cubic at 0.5 gives 1 - 0.125 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.8f, 0.8f},
        {Ease::InSine, 0.5f, 1 - std::cos(0.5f * halfPi)},  // 0.2929: slow start
        {Ease::InSine, 0.9f, 1 - std::cos(0.9f * halfPi)},
        {Ease::OutSine, 0.5f, std::sin(0.5f * halfPi)},  // 0.7071: fast start
        {Ease::OutSine, 0.1f, std::sin(0.1f * halfPi)},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutCubic, 0.25f, 1 - 0.75f * 0.75f * 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << int(c.ease) << " at " << c.t;
}

TEST(Ease, EndsAreExactAndProgressIsClamped) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::OutQuad, Ease::OutCubic}) {
        // Compared exactly, since a curve ending at 0.9999999 could leave a finished move beside
        // its target.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << int(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << int(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << int(e);
        EXPECT_EQ(Evaluate(e, 3.0f), 1.0f) << int(e);
    }
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad); }
