/*
 * Forwards each call to the TweenSystem behind the handle, under the sequence's id, and returns
 * the handle by value so calls chain. When System() gives null the call is skipped and the handle
 * still comes back, so a chain needs no checks.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

namespace eng {

Sequence Sequence::Append(const Tween& tween) const {
    // Only the tween's id is passed on, so both handles must share one system; a tween from
    // another system, or an empty handle, is ignored.
    if (TweenSystem* s = System(); s && tween.System() == s)
        s->PlaceTween(id_, TweenSystem::Place::Append, 0, tween.Id());
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    if (TweenSystem* s = System(); s && tween.System() == s)
        s->PlaceTween(id_, TweenSystem::Place::Join, 0, tween.Id());
    return *this;
}

Sequence Sequence::Insert(float seconds, const Tween& tween) const {
    if (TweenSystem* s = System(); s && tween.System() == s)
        s->PlaceTween(id_, TweenSystem::Place::Insert, seconds, tween.Id());
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenSystem* s = System()) s->AppendInterval(id_, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // The flag tells the two callback calls apart: true here, with no time from the caller, and
    // false in InsertCallback, with the caller's seconds.
    if (TweenSystem* s = System()) s->PlaceCallback(id_, true, 0, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> callback) const {
    if (TweenSystem* s = System()) s->PlaceCallback(id_, false, seconds, std::move(callback));
    return *this;
}

Sequence Sequence::SetEase(Ease ease) const {
    if (TweenSystem* s = System()) s->SetEase(id_, ease);
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    if (TweenSystem* s = System()) s->SetDelay(id_, seconds);
    return *this;
}

Sequence Sequence::SetLoops(int count, LoopType type) const {
    if (TweenSystem* s = System()) s->SetLoops(id_, count, type);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const {
    if (TweenSystem* s = System()) s->SetOnComplete(id_, std::move(callback));
    return *this;
}

float Sequence::Duration() const {
    const TweenSystem* s = System();
    return s ? s->LengthOf(id_) : 0.0f;
}

}  // namespace eng
