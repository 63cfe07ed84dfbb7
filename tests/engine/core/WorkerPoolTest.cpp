#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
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

// What a thread keeps for its parts (a baker) is used by one part at a time.
TEST(WorkerPool, EachPartIsToldItsThreadAndNoThreadRunsTwoAtOnce) {
    eng::WorkerPool pool(3);
    std::atomic<bool> busy[4] = {};
    std::atomic<int> overlaps{0}, outOfRange{0};
    for (int job = 0; job < 100; ++job)
        pool.RunOnThreads(12, [&](int, int thread) {
            if (thread < 0 || thread > pool.Helpers()) {
                ++outOfRange;
                return;
            }
            if (busy[thread].exchange(true)) ++overlaps;
            volatile int spin = 0;
            for (int k = 0; k < 2000; ++k) spin = spin + k;
            busy[thread] = false;
        });
    EXPECT_EQ(outOfRange.load(), 0);
    EXPECT_EQ(overlaps.load(), 0);
}
