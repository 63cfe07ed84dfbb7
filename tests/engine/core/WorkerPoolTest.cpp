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

// A posted task runs once, whether a helper takes it or Finish runs it on the
// asking thread (its own, not begun yet); what it wrote is seen once Finish returns. Jobs run between.
TEST(WorkerPool, PostedTasksRunOnceAndAreDoneWhenFinishReturns) {
    struct Count : eng::WorkerPool::Task {
        int runs = 0, value = 0, by = -1;
    };
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        eng::WorkerPool pool(helpers);
        std::vector<Count> tasks(64);
        for (int round = 0; round < 20; ++round) {
            for (size_t i = 0; i < tasks.size(); ++i) {
                Count& t = tasks[i];
                t.runs = 0, t.value = 0, t.by = -1;
                t.run = [](eng::WorkerPool::Task& task, int thread) {
                    Count& c = static_cast<Count&>(task);
                    volatile int spin = 0;
                    for (int k = 0; k < 500; ++k) spin = spin + k;
                    c.value = 7, c.by = thread;
                    ++c.runs;
                };
                pool.Post(t);
                if (i % 5 == 4) pool.Finish(t);  // at once: most likely taken back from the queue
            }
            std::vector<int> ran(8, 0);
            pool.Run(8, [&](int i) { ran[static_cast<size_t>(i)] += 1; });
            for (int r : ran) ASSERT_EQ(r, 1);
            // Finished newest first: some are still queued, some under way, some done.
            for (size_t i = tasks.size(); i-- > 0;) {
                pool.Finish(tasks[i]);
                ASSERT_EQ(tasks[i].runs, 1) << "round " << round << " task " << i;
                ASSERT_EQ(tasks[i].value, 7);
                ASSERT_GE(tasks[i].by, 0);
                ASSERT_LE(tasks[i].by, helpers);
            }
            for (Count& t : tasks) pool.Finish(t);  // finishing again waits for nothing
            for (Count& t : tasks) ASSERT_EQ(t.runs, 1);
        }
    }
}
