#pragma once
// What Tween and Sequence handles share: a small copyable name for one tween
// or sequence of a TweenSystem. It outlives what it names: once the tween has
// completed or been killed (or its world is gone) queries answer false and
// commands do nothing.

#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace eng {

class TweenSystem;

enum class LoopType : uint8_t {
    Restart,  ///< every play starts again from the start value
    Yoyo,     ///< every other play runs backwards
};

/// Pool slot plus serial; serial 0 names nothing.
struct TweenId {
    uint32_t slot = 0;
    uint32_t serial = 0;
    bool operator==(const TweenId&) const = default;
};

class TweenHandle {
public:
    /// Not completed, not killed: playing, or waiting for its delay or first step.
    bool IsActive() const;
    /// It ran to its end (also through Complete or Kill(true)).
    bool IsComplete() const;
    /// Stops it. Without `complete` it runs no callback and leaves the value
    /// where it is; with `complete` it is the same as Complete().
    void Kill(bool complete = false) const;
    /// Jumps to the end now: a sequence runs every callback still ahead, in
    /// order, then OnComplete runs. An endless loop ends with its current play.
    void Complete() const;

    TweenId Id() const { return id_; }
    bool operator==(const TweenHandle&) const = default;

protected:
    TweenHandle() = default;
    TweenHandle(TweenSystem& system, TweenId id);
    /// The system, or nullptr when this names nothing or its world is gone.
    TweenSystem* System() const;

    TweenId id_;

private:
    friend class Sequence;  // checks that a tween it takes is of the same system
    TweenSystem* system_ = nullptr;
    ObjectId systemId_;  ///< the system is an Object, so a handle outliving its world is safe
};

/// For a routine: `co_await Done(tween)` resumes at the routine step after the
/// tween or sequence completes or is killed (the next frame's step 5, since
/// tweens step at step 7). A handle that names nothing resumes next frame.
WaitUntil Done(const TweenHandle& handle);

}  // namespace eng
