#pragma once
// Handle to one tween (see Tweens.h for making one). Setters return the handle
// so they chain: tween::MoveX(e, 4, 0.3f).SetEase(Ease::Linear).OnComplete(fn).

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

class Tween : public TweenHandle {
public:
    Tween() = default;

    /// Easing of each play (default OutQuad, shakes Linear). Allowed at any time.
    Tween SetEase(Ease ease) const;
    /// Seconds of game time before it starts. Only before its first step and
    /// before it joins a sequence.
    Tween SetDelay(float seconds) const;
    /// Plays `count` times (-1: forever; in a sequence, forever counts as once).
    /// Only before its first step and before it joins a sequence.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Runs when it completes, never when killed without completing. In a
    /// sequence it runs each time the sequence's timeline passes its end.
    Tween OnComplete(std::function<void()> callback) const;

private:
    friend class TweenSystem;
    Tween(TweenSystem& system, TweenId id) : TweenHandle(system, id) {}
};

}  // namespace eng
