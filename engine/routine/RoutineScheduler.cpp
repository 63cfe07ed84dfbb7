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

RoutineId RoutineScheduler::Start(Routine routine, ObjectId owner, const GameTime& now) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto& p = h.promise();
    p.root = h;
    p.leaf = h;
    Entry e{h, owner, nextId_++, now.frameCount, false};
    entries_.push_back(e);  // listed first, so it can be stopped while it runs
    if (!Run(h, e.id, now)) MarkDead(e.id);
    Sweep();
    return RoutineId{e.id};
}

bool RoutineScheduler::Run(Routine::Handle h, uint64_t id, const GameTime& now) {
    auto& root = h.promise();
    root.wait.kind = WaitKind::None;
    if (root.wait.until_) root.wait.until_ = nullptr;
    ++running_;
    root.leaf.resume();
    --running_;
    if (root.exception) {
        auto ex = root.exception;
        root.exception = nullptr;
        MarkDead(id);
        Sweep();
        std::rethrow_exception(ex);
    }
    if (h.done()) return false;
    if (root.wait.kind == WaitKind::Seconds) root.wait.until = now.time + root.wait.seconds;
    return true;
}

void RoutineScheduler::MarkDead(uint64_t id) {
    for (Entry& e : entries_)
        if (e.id == id) e.dead = true;
    needsSweep_ = true;
}

void RoutineScheduler::ResumeDue(const GameTime& now) {
    const size_t n = entries_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) Prefetch(&entries_[i + kPrefetchAhead].root.promise().wait);
        if (entries_[i].dead || entries_[i].lastFrame >= now.frameCount) continue;
        auto& w = entries_[i].root.promise().wait;
        bool due = false;
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Seconds: due = now.time + kTimeSlack >= w.until; break;
            case WaitKind::Until: due = !w.until_ || w.until_(); break;
        }
        if (!due) continue;
        entries_[i].lastFrame = now.frameCount;
        // Copied out: the vector may grow while it runs.
        const Routine::Handle h = entries_[i].root;
        const uint64_t id = entries_[i].id;
        if (!Run(h, id, now)) MarkDead(id);
    }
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
