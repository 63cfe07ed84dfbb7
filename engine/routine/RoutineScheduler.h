#pragma once
// Keeps the running routines of a world and resumes them at the routine step.

#include <cstdint>
#include <vector>

#include "engine/core/GameTime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace eng {

/// Names one started routine, for stopping it early.
struct RoutineId {
    uint64_t value = 0;
    bool operator==(const RoutineId&) const = default;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` at once up to its first wait and keeps it if it is not over.
    /// `owner` identifies the behaviour it belongs to; `ownerObject`, if given, is
    /// that behaviour, asked for from memory a few turns before the routine runs.
    RoutineId Start(Routine routine, ObjectId owner, const GameTime& now, const void* ownerObject = nullptr);
    void Stop(RoutineId id);
    void StopOwnedBy(ObjectId owner);
    void StopAll();

    /// Resumes each routine whose wait is over, at most once per frame.
    void ResumeDue(const GameTime& now);

    /// Routines still running (stopped ones are gone at once or after they suspend).
    size_t Count() const;
    bool IsRunning(RoutineId id) const;

private:
    // What its wait is, copied out of the coroutine frame when it suspends:
    // deciding who is due reads only this list, and touches the frames of
    // those that run.
    struct Entry {
        Routine::Handle root;
        ObjectId owner;
        const void* ownerObject = nullptr;  ///< only ever prefetched
        uint64_t id = 0;
        uint64_t lastFrame = 0;  ///< the frame it last ran in
        double until = 0;        ///< game time at which a Seconds wait is over
        WaitKind wait = WaitKind::None;
        bool dead = false;
    };
    /// Runs the routine at `index` up to its next wait; false when the routine is over.
    bool Run(size_t index, const GameTime& now);
    void MarkDead(size_t index);
    void Sweep();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int running_ = 0;  ///< depth of Run calls in progress: destruction waits until none
    bool needsSweep_ = false;
};

}  // namespace eng
