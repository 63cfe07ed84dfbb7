#pragma once
// Handle to a sequence: a timeline of tweens, intervals and callbacks (make one
// with tween::NewSequence). It is built before its first step; once it steps,
// building calls do nothing. A tween placed in it is stepped by the sequence
// only: Kill and Complete on the tween itself do nothing, and it lives and
// dies with the sequence. Sequences do not nest.
//
// Times are seconds of the sequence's own timeline. SetEase eases that whole
// timeline; each tween in it is then evaluated at the eased time with its own
// easing over its own span.

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

class Sequence : public TweenHandle {
public:
    Sequence() = default;

    // Building
    /// Places `tween` at the current end of the timeline.
    Sequence Append(const Tween& tween) const;
    /// Places `tween` where the previously placed item (tween, interval or callback) starts.
    Sequence Join(const Tween& tween) const;
    /// Places `tween` at `seconds` from the start; the timeline grows if needed.
    Sequence Insert(float seconds, const Tween& tween) const;
    /// Lengthens the timeline by `seconds` of nothing.
    Sequence AppendInterval(float seconds) const;
    /// Runs `callback` when the timeline reaches its current end.
    Sequence AppendCallback(std::function<void()> callback) const;
    /// Runs `callback` when the timeline reaches `seconds`.
    Sequence InsertCallback(float seconds, std::function<void()> callback) const;

    // Playing
    /// Easing of the whole timeline (default Linear). Allowed at any time.
    Sequence SetEase(Ease ease) const;
    /// Seconds of game time before it starts; only before its first step.
    Sequence SetDelay(float seconds) const;
    /// Plays `count` times (-1: forever); only before its first step.
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Runs when the whole sequence completes, never when killed without completing.
    Sequence OnComplete(std::function<void()> callback) const;

    /// Length of one play of the timeline, seconds.
    float Duration() const;

private:
    friend class TweenSystem;
    Sequence(TweenSystem& system, TweenId id) : TweenHandle(system, id) {}
};

}  // namespace eng
