/*
 * Checks the pure vector helpers for curves and for points along a line. No world or fixture is
 * needed, and exact comparison is kept for cases that must return the start point itself.
 */
#include "game/world/MyTools.h"

#include <gtest/gtest.h>

using eng::Vec3;

namespace {

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

}  // namespace

TEST(MyTools, BezierPassesThroughEndsAndBendsTowardTheControlPoint) {
    const Vec3 a{1, 2, 3}, b{-4, 9, 0}, c{7, -1, 2};
    ExpectNear(MyTools::GetBezierPoint(0, a, b, c), a);
    ExpectNear(MyTools::GetBezierPoint(1, a, b, c), c);
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so x is 1 + 1 and y is 2. At t = 2 they
    // become 1, -4 and 4, which gives (8, -16, 0) below.
    ExpectNear(MyTools::GetBezierPoint(0.5f, {0, 0, 0}, {2, 4, 0}, {4, 0, 0}), {2, 2, 0});
    // Not clamped: t = 2 follows the same parabola past the end.
    ExpectNear(MyTools::GetBezierPoint(2, {0, 0, 0}, {2, 4, 0}, {4, 0, 0}), {8, -16, 0});
}

TEST(MyTools, BetweenPointsInterpolateAndExtrapolate) {
    struct Case {
        float percent;
        Vec3 want;
    };
    for (Case c : {Case{0.25f, {2.5f, 0, 0}}, Case{2, {20, 0, 0}}, Case{-0.5f, {-5, 0, 0}}, Case{0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.percent);
        ExpectNear(MyTools::GetBetweenPoint({0, 0, 0}, {10, 0, 0}, c.percent), c.want);
    }
    // The distance is in world units, not a fraction: the direction (0.6, 0.8) times 10 gives (6,
    // 8), and a negative distance goes backwards from the start.
    ExpectNear(MyTools::GetBetweenPointDistance({0, 0, 0}, {3, 4, 0}, 10), {6, 8, 0});
    ExpectNear(MyTools::GetBetweenPointDistance({0, 0, 0}, {3, 4, 0}, -5), {-3, -4, 0});
}

TEST(MyTools, CoincidentPointsGiveTheStart) {
    const Vec3 p{3, -2, 1};
    EXPECT_EQ(MyTools::GetBetweenPoint(p, p, 0.7f), p);
    EXPECT_EQ(MyTools::GetBetweenPointDistance(p, p, 12), p);
    // The threshold is strict: a length of exactly 0.00001 still counts as one point.
    EXPECT_EQ(MyTools::GetBetweenPointDistance({0, 0, 0}, {0.00001f, 0, 0}, 5), (Vec3{0, 0, 0}));
    EXPECT_EQ(MyTools::GetBetweenPoint({0, 0, 0}, {0.00001f, 0, 0}, 3), (Vec3{0, 0, 0}));
    // Just beyond it the direction is used.
    const Vec3 r{p.x + 0.001f, p.y, p.z};
    ExpectNear(MyTools::GetBetweenPointDistance(p, r, 5), {p.x + 5, p.y, p.z});
}
