#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace eng {

WorkerPool::WorkerPool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { Help(i + 1); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::HelpersFor(int most) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, std::max(0, most));
}

void WorkerPool::RunJob(int parts, PartFn fn, void* ctx) {
    if (parts <= 0) return;
    if (threads_.empty() || parts == 1) {
        for (int i = 0; i < parts; ++i) fn(ctx, i, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = fn, ctx_ = ctx, parts_ = parts;
        next_.store(0, std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        open_ = true;
        ++job_;
    }
    wake_.notify_all();
    Work(0);
    // The parts left are others' and already under way: wait them out without sleeping.
    while (done_.load(std::memory_order_acquire) < parts) std::this_thread::yield();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;  // a helper waking late stays out
    }
    // None may still be reading this job when the next one is set up.
    while (inside_.load(std::memory_order_acquire) > 0) std::this_thread::yield();
}

void WorkerPool::Help(int thread) {
    uint64_t seen = 0;
    for (;;) {
        Task* task = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || (open_ && job_ != seen) || !tasks_.empty(); });
            if (stop_) return;
            if (open_ && job_ != seen) {
                // The asking thread waits on a job: its parts go first.
                seen = job_;
                inside_.fetch_add(1, std::memory_order_relaxed);
            } else {
                task = tasks_.front();
                tasks_.erase(tasks_.begin());
                task->state_.store(kRunning, std::memory_order_relaxed);
            }
        }
        if (task) {
            RunTask(*task, thread);
            continue;
        }
        Work(thread);
        inside_.fetch_sub(1, std::memory_order_release);
    }
}

void WorkerPool::RunTask(Task& task, int thread) {
    task.run(task, thread);
    task.state_.store(kDone, std::memory_order_release);
}

void WorkerPool::Post(Task& task) {
    if (threads_.empty()) {
        RunTask(task, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task.state_.store(kQueued, std::memory_order_relaxed);
        tasks_.push_back(&task);
    }
    wake_.notify_one();
}

bool WorkerPool::TakeBack(Task& task) {
    if (task.state_.load(std::memory_order_acquire) != kQueued) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (task.state_.load(std::memory_order_relaxed) != kQueued) return false;  // a helper took it meanwhile
        tasks_.erase(std::find(tasks_.begin(), tasks_.end(), &task));
        task.state_.store(kRunning, std::memory_order_relaxed);
    }
    RunTask(task, 0);
    return true;
}

void WorkerPool::Finish(Task& task) {
    if (TakeBack(task)) return;
    // Idle or done: nothing to wait for; under way on a helper: its end is near.
    while (task.state_.load(std::memory_order_acquire) == kRunning) std::this_thread::yield();
}

void WorkerPool::Work(int thread) {
    for (;;) {
        const int i = next_.fetch_add(1, std::memory_order_relaxed);
        if (i >= parts_) return;
        fn_(ctx_, i, thread);
        done_.fetch_add(1, std::memory_order_release);
    }
}

}  // namespace eng
