/*
 * Calls go through System() to the pool, where the id's serial tells this tween from a later one
 * in the same slot.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenSystem.h"

namespace eng {

TweenHandle::TweenHandle(TweenSystem& system, TweenId id) : id_(id), system_(&system), systemId_(system.Id()) {}

// Liveness is looked up by systemId_, never through system_, which may dangle.
TweenSystem* TweenHandle::System() const { return system_ && Object::IsAlive(systemId_) ? system_ : nullptr; }

bool TweenHandle::IsActive() const {
    const TweenSystem* s = System();
    return s && s->Live(id_);
}

bool TweenHandle::IsComplete() const {
    const TweenSystem* s = System();
    return s && s->IsComplete(id_);
}

void TweenHandle::Kill(bool complete) const {
    if (TweenSystem* s = System()) s->Kill(id_, complete);
}

void TweenHandle::Complete() const { Kill(true); }

WaitUntil Done(const TweenHandle& handle) {
    // Captured by value, since the caller's handle may be gone when this is polled.
    return WaitUntil([handle] { return !handle.IsActive(); });
}

}  // namespace eng
