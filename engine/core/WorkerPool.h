#pragma once
// A few threads kept for the whole run, to share out a batch of independent
// jobs: the caller hands over the batch and works on it too, and gets back
// once every job is done. Jobs must not touch what another job of the batch
// writes; the batch's results are the caller's to read afterwards.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
public:
    /// `helpers` threads beside the caller's (0: every job runs on the caller).
    explicit WorkerPool(int helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Runs job(i) for every i in [0, n), on the helpers and the caller; returns when all are done.
    void Run(size_t n, const std::function<void(size_t)>& job);
    int Helpers() const { return static_cast<int>(threads_.size()); }

    /// Helpers worth having on this machine: one core left to the rest of the process, at most `most`.
    static int ForMachine(int most);

private:
    void Loop();
    void Work(const std::function<void(size_t)>& job, size_t n);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t)>* job_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    size_t busy_ = 0;          // helpers still on the batch
    uint64_t batch_ = 0;       // batches handed out so far
    bool stop_ = false;
};

}  // namespace eng
