/*
 * Checks integer and float ranges drawn from seeded generators: their bounds, equal or inverted
 * bounds, and draws that repeat for a seed.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using eng::Random;

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(Random, EqualOrInvertedBoundsGiveLowerBound) {
    Random r(7);
    for (auto [lo, hi] : {std::pair{4, 4}, std::pair{5, 2}, std::pair{-3, -3}}) EXPECT_EQ(r.Range(lo, hi), lo);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random r(3);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lo = 1, hi = -1;
    for (int i = 0; i < 200000; ++i) {
        float v = r.Range(-0.5f, 0.5f);
        ASSERT_GE(v, -0.5f);
        ASSERT_LE(v, 0.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.499f);
    EXPECT_GT(hi, 0.499f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // One differing draw is enough, as two seeds may agree on some draws by chance.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
