/*
 * Passes each setter on to the TweenSystem under this handle's id and returns the handle by value
 * for chaining; when System() gives null, the setting is dropped without a report.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace eng {

Tween Tween::SetEase(Ease ease) const {
    if (TweenSystem* s = System()) s->SetEase(id_, ease);
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenSystem* s = System()) s->SetDelay(id_, seconds);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (TweenSystem* s = System()) s->SetLoops(id_, count, type);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenSystem* s = System()) s->SetOnComplete(id_, std::move(callback));
    return *this;
}

}  // namespace eng
