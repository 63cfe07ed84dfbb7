#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Prefetch.h"

namespace eng {

namespace {
// Waits compare game time with a little slack: sixtieths of a second never
// add up to exactly one second in floating point.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.root) e.root.destroy();
}

RoutineId RoutineScheduler::Start(Routine routine, ObjectId owner, const GameTime& now, const void* ownerObject) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto& p = h.promise();
    p.root = h;
    p.leaf = h;
    const uint64_t id = nextId_++;
    entries_.push_back({h, owner, ownerObject, id, now.frameCount});  // listed first, so it can be stopped while it runs
    if (!Run(entries_.size() - 1, now)) MarkDead(entries_.size() - 1);
    Sweep();
    return RoutineId{id};
}

// Entries only ever get appended while a routine runs (sweeps wait for
// running_ to reach 0), so an index stays good across the resume.
bool RoutineScheduler::Run(size_t index, const GameTime& now) {
    const Routine::Handle h = entries_[index].root;
    auto& root = h.promise();
    root.wait.kind = WaitKind::None;
    root.wait.until = nullptr;
    ++running_;
    root.leaf.resume();
    --running_;
    if (root.exception) {
        auto ex = root.exception;
        root.exception = nullptr;
        MarkDead(index);
        Sweep();
        std::rethrow_exception(ex);
    }
    if (h.done()) return false;
    Entry& e = entries_[index];  // the list may have grown meanwhile
    e.wait = root.wait.kind;
    if (e.wait == WaitKind::Seconds) e.until = now.time + root.wait.seconds;
    return true;
}

void RoutineScheduler::MarkDead(size_t index) {
    entries_[index].dead = true;
    needsSweep_ = true;
}

void RoutineScheduler::ResumeDue(const GameTime& now) {
    const size_t n = entries_.size();  // routines started during this pass wait for the next frame
    const auto due = [&](const Entry& e) {
        if (e.dead || e.lastFrame >= now.frameCount) return false;
        switch (e.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: return true;
            case WaitKind::Seconds: return now.time + kTimeSlack >= e.until;
            case WaitKind::Until: return true;  // its condition is asked below
        }
        return false;
    };
    // Counted as running for the whole pass: a wait condition that starts or
    // stops routines must not have the list swept under the walk.
    ++running_;
    try {
        for (size_t i = 0; i < n; ++i) {
            // The frame of a routine a few turns ahead, if it is going to run,
            // and the behaviour it most likely reads.
            if (i + kPrefetchAhead < n && due(entries_[i + kPrefetchAhead])) {
                const Entry& ahead = entries_[i + kPrefetchAhead];
                const char* frame = static_cast<const char*>(ahead.root.address());
                Prefetch(frame);
                Prefetch(frame + 64);
                if (ahead.ownerObject) Prefetch(ahead.ownerObject);
            }
            if (!due(entries_[i])) continue;
            if (entries_[i].wait == WaitKind::Until) {
                const std::function<bool()>* condition = entries_[i].root.promise().wait.until;
                if (condition && *condition && !(*condition)()) continue;
            }
            entries_[i].lastFrame = now.frameCount;
            if (!Run(i, now)) MarkDead(i);
        }
    } catch (...) {
        --running_;
        Sweep();
        throw;
    }
    --running_;
    Sweep();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id.value && !e.dead) {
            e.dead = true;
            needsSweep_ = true;
        }
    Sweep();
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    for (Entry& e : entries_)
        if (e.owner == owner && !e.dead) {
            e.dead = true;
            needsSweep_ = true;
        }
    Sweep();
}

void RoutineScheduler::StopAll() {
    for (Entry& e : entries_) e.dead = true;
    needsSweep_ = true;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A routine may stop itself (or deactivate its own entity) while running:
    // its frame is destroyed only once nothing is running any more.
    if (!needsSweep_ || running_ > 0) return;
    needsSweep_ = false;
    std::vector<Routine::Handle> doomed;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (!e.dead) return false;
        doomed.push_back(e.root);
        return true;
    });
    entries_.erase(it, entries_.end());
    // Destroying a frame runs destructors that could start routines: do it after the erase.
    for (auto h : doomed) h.destroy();
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id.value && !e.dead; });
}

}  // namespace eng
