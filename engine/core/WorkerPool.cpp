#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace eng {

WorkerPool::WorkerPool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::ForMachine(int most) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, std::max(0, most));
}

void WorkerPool::Work(const std::function<void(size_t)>& job, size_t n) {
    for (size_t i = next_.fetch_add(1); i < n; i = next_.fetch_add(1)) job(i);
}

void WorkerPool::Run(size_t n, const std::function<void(size_t)>& job) {
    if (n == 0) return;
    if (threads_.empty() || n == 1) {
        for (size_t i = 0; i < n; ++i) job(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = n;
        next_.store(0);
        busy_ = threads_.size();
        ++batch_;
    }
    wake_.notify_all();
    Work(job, n);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void WorkerPool::Loop() {
    uint64_t seen = 0;
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || batch_ != seen; });
        if (stop_) return;
        seen = batch_;
        const std::function<void(size_t)>* job = job_;
        const size_t n = count_;
        lock.unlock();
        Work(*job, n);
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

}  // namespace eng
