#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <vector>

// Every part of every job runs once and only once, and its writes are seen when
// Run returns, whether helpers run parts or the asking thread runs them all.
TEST(WorkerPool, RunsEveryPartOnceAndReturnsWhenAllHaveRun) {
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        eng::WorkerPool pool(helpers);
        EXPECT_EQ(pool.Helpers(), helpers);
        for (int job = 0; job < 300; ++job) {
            const int parts = job % 11 == 0 ? 0 : job % 17;  // none, one, fewer than the threads, more
            std::vector<int> ran(static_cast<size_t>(parts), 0);
            pool.Run(parts, [&](int i) { ran[static_cast<size_t>(i)] += 1; });
            for (int i = 0; i < parts; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], 1) << "job " << job << " part " << i;
        }
    }
}
