// The helper threads: every job of a batch runs once, on whichever thread,
// and its results are there when Run returns, batch after batch.

#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

TEST(WorkerPool, RunsEveryJobOnceAndReturnsWhenAllAreDone) {
    for (int helpers : {0, 1, 3}) {
        eng::WorkerPool pool(helpers);
        EXPECT_EQ(pool.Helpers(), helpers);
        for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{500}}) {
            for (int batch = 0; batch < 20; ++batch) {
                std::vector<int> runs(n, 0);  // each job writes only its own slot
                std::vector<int> squares(n, -1);
                pool.Run(n, [&](size_t i) {
                    ++runs[i];
                    squares[i] = static_cast<int>(i * i);
                });
                for (size_t i = 0; i < n; ++i) {
                    ASSERT_EQ(runs[i], 1) << helpers << " helpers, job " << i << " of " << n;
                    ASSERT_EQ(squares[i], static_cast<int>(i * i));
                }
            }
        }
    }
}

TEST(WorkerPool, SharesABatchAmongItsThreads) {
    eng::WorkerPool pool(3);
    std::mutex m;
    std::set<std::thread::id> seen;
    std::atomic<int> waiting{0};
    // Each job holds its thread until four have started: only four threads at once can finish the batch.
    pool.Run(4, [&](size_t) {
        {
            std::lock_guard<std::mutex> lock(m);
            seen.insert(std::this_thread::get_id());
        }
        ++waiting;
        while (waiting.load() < 4) std::this_thread::yield();
    });
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen.count(std::this_thread::get_id())) << "the caller did not work on its batch";
}

TEST(WorkerPool, ForMachineLeavesACoreAndKeepsWithinTheMost) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    EXPECT_LE(eng::WorkerPool::ForMachine(3), 3);
    EXPECT_LE(eng::WorkerPool::ForMachine(3), std::max(0, cores - 1));
    EXPECT_EQ(eng::WorkerPool::ForMachine(0), 0);
}
