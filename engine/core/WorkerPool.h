#pragma once
// A few helper threads that share out the parts of one job with the thread
// that asks: the rows of a big picture, filled side by side. Run returns when
// every part has run. Parts must write to separate memory and must not throw;
// only one thread asks at a time. With no helpers the asking thread runs every
// part itself, so what the parts make never depends on how many threads there are.
//
// The asking thread may also hand over tasks that run while it goes on (a
// picture baked while the frame is drawn); helpers take a job's parts before them.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace eng {

class WorkerPool {
public:
    /// `helpers` threads besides the asking one (0: none are started).
    explicit WorkerPool(int helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Helpers for a machine: one fewer than its cores, at most `most`.
    static int HelpersFor(int most);

    int Helpers() const { return static_cast<int>(threads_.size()); }

    /// Work handed over with Post: `run(task, thread)` runs once for each post, on a
    /// helper, or on the asking thread (thread 0) when Finish comes first. It must outlive its run.
    struct Task {
        void (*run)(Task& task, int thread) = nullptr;

    private:
        friend class WorkerPool;
        std::atomic<int> state_{0};  ///< kIdle, kQueued, kRunning or kDone
    };
    /// Queues `task` and returns at once; with no helpers it runs now, on the asking thread.
    void Post(Task& task);
    /// Returns once `task`, posted, has run: here, if no helper has begun it.
    void Finish(Task& task);
    /// Runs `task` here if it is posted and no helper has begun it; false otherwise.
    bool TakeBack(Task& task);
    /// Calls `part(i)` for every i in 0 .. parts - 1, each once, on any of the threads.
    template <class Fn>
    void Run(int parts, Fn&& part) {
        RunJob(parts, [](void* f, int i, int) { (*static_cast<std::remove_reference_t<Fn>*>(f))(i); }, &part);
    }
    /// The same, calling `part(i, thread)`: `thread` is 0 for the asking thread and
    /// 1 .. Helpers() for the helpers, so each may keep what it works with.
    template <class Fn>
    void RunOnThreads(int parts, Fn&& part) {
        RunJob(parts, [](void* f, int i, int thread) { (*static_cast<std::remove_reference_t<Fn>*>(f))(i, thread); }, &part);
    }

private:
    using PartFn = void (*)(void*, int, int);
    void RunJob(int parts, PartFn fn, void* ctx);
    void Help(int thread);
    /// Runs parts of the current job until none is left.
    void Work(int thread);
    /// Runs `task` on `thread` and marks it done.
    static void RunTask(Task& task, int thread);

    enum : int { kIdle, kQueued, kRunning, kDone };

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t job_ = 0;   ///< bumped for each job, under the mutex
    bool open_ = false;  ///< helpers may join the job (under the mutex)
    bool stop_ = false;
    std::vector<Task*> tasks_;  ///< posted and not yet begun, oldest first (under the mutex)
    // The job in hand: read by helpers after they see job_ change.
    PartFn fn_ = nullptr;
    void* ctx_ = nullptr;
    int parts_ = 0;
    std::atomic<int> next_{0};    ///< next part to take
    std::atomic<int> done_{0};    ///< parts finished
    std::atomic<int> inside_{0};  ///< helpers that joined the job and have not left it
};

}  // namespace eng
