/*
 * Checks frame-time statistics at two levels. The histogram is fed samples from a seeded generator
 * and its percentiles are held against ranks read from a sorted copy of the same samples. The
 * stats object built on it is checked for memory use, for its frame count and for the text of its
 * summary.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Histogram = FrameStats::Histogram;

// The percentile of sorted `v` by nearest rank, as the histogram reads it.
double Exact(const std::vector<double>& v, double p) {
    // The sorted list must not be empty, since size() - 1 would wrap. For 20000 samples and p = 50
    // the rank is 9999.5, which llround takes up to index 10000.
    return v[static_cast<size_t>(std::llround(p / 100.0 * static_cast<double>(v.size() - 1)))];
}

}  // namespace

TEST(FrameStats, HoldsTheSameMemoryHoweverManyFrames) {
    FrameStats stats;
    // Added before the counter exists, so anything allocated for a first frame is not counted. It
    // is also the extra one in 200001.
    stats.Add(1, 1, 2);
    test::AllocationCounter counter;
    for (int i = 0; i < 200000; ++i) stats.Add(4 + i % 7, 1, 5 + i % 7);
    EXPECT_EQ(counter.Allocations(), 0u);
    EXPECT_EQ(stats.Frames(), 200001u);
}

TEST(FrameStats, PercentilesAreWithinHalfAPercentOfTheExactOnes) {
    struct Case {
        const char* name;
        double (*draw)(eng::Random&);
    };
    const Case cases[] = {
        {"steady 16 ms", [](eng::Random& r) { return 16.6 + r.Range(-0.2f, 0.2f); }},
        {"0.01 to 100 ms", [](eng::Random& r) { return std::pow(10.0, r.Range(-2.0f, 2.0f)); }},
        {"mostly fast, some hitches", [](eng::Random& r) { return r.Range(0.0f, 1.0f) < 0.97f ? 2.0 : 40.0 + r.Range(0.0f, 60.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded afresh for each case, so a case draws the same samples whatever ran before it.
        eng::Random rng(7);
        Histogram h;
        std::vector<double> all;
        for (int i = 0; i < 20000; ++i) {
            const double ms = c.draw(rng);
            h.Add(ms);
            all.push_back(ms);
        }
        std::sort(all.begin(), all.end());
        for (double p : {0.0, 50.0, 95.0, 99.0, 100.0}) {
            SCOPED_TRACE(p);
            // The tolerance is relative: about 0.083 ms at 16.6 ms, but only 0.00005 ms at 0.01
            // ms.
            EXPECT_NEAR(h.Percentile(p), Exact(all, p), Exact(all, p) * 0.005);
        }
        // Compared exactly, so the maximum cannot be read from a bucket's rounded value.
        EXPECT_EQ(h.Max(), all.back());
    }
}

TEST(FrameStats, EdgesOfTheRange) {
    Histogram empty;
    EXPECT_EQ(empty.Percentile(50), 0);
    EXPECT_EQ(empty.Max(), 0);

    // The buckets reach the top of the range.
    EXPECT_GE(Histogram::kLowestMs * std::pow(Histogram::kGrowth, Histogram::kBuckets), Histogram::kHighestMs);

    // Beyond the range: the end buckets, read back as the exact extremes.
    Histogram wide;
    wide.Add(0);
    wide.Add(-1);  // a clock that stepped back counts as 0
    wide.Add(3e6);
    EXPECT_EQ(wide.Percentile(0), 0);
    EXPECT_EQ(wide.Percentile(100), 3e6);
    EXPECT_EQ(wide.Max(), 3e6);
}

TEST(FrameStats, TheWholeFrameIsAtLeastStepAndDraw) {
    FrameStats stats;
    stats.Add(3, 2, 9);  // events and presenting took the rest
    stats.Add(3, 2, 0);  // no whole-frame clock: step and draw
    // The first frame counts as 9, being more than 3 + 2; the second counts as 5, being more than
    // 0.
    EXPECT_NEAR(stats.MaxMs(), 9, 1e-12);
    EXPECT_NEAR(stats.Percentile(0), 5, 5 * 0.005);
    const std::string line = stats.Summary("none", 1280, 720);
    for (const char* part : {"2 frames", "median", "95th percentile", "99th percentile", "max 9.00 ms", "peak memory"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}
