#pragma once
// The tweens and sequences of one world. Records live in a pool owned here;
// game code makes them with the functions of Tweens.h and holds Tween and
// Sequence handles.
//
// A step (Advance, frame step 7), for each live tween and sequence not in a
// sequence, in creation order:
//   - its owner (and target) must still be alive, or it dies silently;
//   - it adds the frame's scaled dt and plays its timeline up to there: the
//     delay, then play after play; one large dt may cross several plays, and
//     every sequence callback crossed runs, in time order;
//   - a tween reads its start value the first time it plays, not when made,
//     so a tween placed after another in a sequence starts where that one
//     left the target.
// Tweens made during Advance (from a callback) first step at the next
// Advance. Kills and completions may come from anywhere, callbacks included;
// dead records go back to the pool once no step is running.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDef.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

namespace eng {

class Entity;

class TweenSystem final : public Object {
public:
    TweenSystem() = default;
    ~TweenSystem() override = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Driven by the World
    /// Steps everything by `scaledDt` seconds of game time; 0 (time scale 0) freezes all.
    void Advance(float scaledDt);
    /// Kills, running no callback, every tween and sequence owned by `entity`.
    void KillOwnedBy(ObjectId entity);
    /// Kills everything, running no callback.
    void KillAll();
    /// Live tweens and sequences, those inside sequences included.
    size_t Count() const;

    // Making
    /// A tween as `def` describes; an empty handle when it names no target or owner.
    Tween Create(const TweenDef& def);
    /// An empty sequence that dies with `owner`.
    Sequence NewSequence(Entity& owner);

private:
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    using Record = detail::TweenRecord;
    using Extras = detail::TweenExtras;
    enum class Place : uint8_t { Append, Join, Insert };

    // For the handles
    Record* Live(TweenId id);
    const Record* Live(TweenId id) const;
    bool IsComplete(TweenId id) const;
    void SetEase(TweenId id, Ease ease);
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int count, LoopType type);
    void SetOnComplete(TweenId id, std::function<void()> callback);
    void Kill(TweenId id, bool complete);
    void PlaceTween(TweenId sequence, Place where, float seconds, TweenId tween);
    void AppendInterval(TweenId sequence, float seconds);
    void PlaceCallback(TweenId sequence, bool append, float seconds, std::function<void()> callback);

    // Playing
    TweenId Allocate();
    void Begin(uint32_t slot);
    void Play(uint32_t slot);
    void Render(uint32_t slot, Record& r, int64_t loop, double pos);
    void RenderSequence(uint32_t slot, double time, bool forward);
    void Rewind(uint32_t slot);
    void SeekNested(TweenId id, double local, bool forward);
    /// The common step, done in place; false when it needs the whole of Play.
    bool StepWithinPlay(const Record& r);
    void Apply(uint32_t slot, const Record& r, double eased);
    /// Apply without the liveness check, for callers that just made it.
    void Write(uint32_t slot, const Record& r, double eased);
    void CompleteSlot(uint32_t slot);
    void Finish(uint32_t slot);
    void KillSlot(uint32_t slot);
    /// Marks it dead; its slot is freed once nothing is playing.
    void Retire(uint32_t slot, bool completed);
    void RunOnComplete(uint32_t slot);
    void Settle();
    bool TargetAlive(const Record& r) const {
        return Object::IsAlive(r.owner) && (r.target == r.owner || Object::IsAlive(r.target));
    }
    float LengthOf(TweenId id) const;

    // The pool: records in blocks that never move, so a record stays put while
    // callbacks add more. The hot part and the extras of a slot are in parallel blocks.
    static constexpr uint32_t kBlock = 64;
    Record& At(uint32_t slot) { return blocks_[slot / kBlock][slot % kBlock]; }
    const Record& At(uint32_t slot) const { return blocks_[slot / kBlock][slot % kBlock]; }
    Extras& ExtrasOf(uint32_t slot) { return extras_[slot / kBlock][slot % kBlock]; }
    const Extras& ExtrasOf(uint32_t slot) const { return extras_[slot / kBlock][slot % kBlock]; }
    std::vector<std::unique_ptr<Record[]>> blocks_;
    std::vector<std::unique_ptr<Extras[]>> extras_;
    uint32_t slots_ = 0;                   ///< records made so far
    std::vector<uint32_t> free_;           ///< slots ready for reuse
    std::vector<uint32_t> doomed_;         ///< dead slots to free once nothing is playing
    std::vector<TweenId> order_;           ///< tweens and sequences not in a sequence, in creation order
    bool orderDirty_ = false;              ///< order_ holds dead or nested entries to drop
    std::vector<uint64_t> completedBits_;  ///< by serial: ran to its end
    uint32_t nextSerial_ = 1;
    size_t live_ = 0;                      ///< records neither completed nor killed
    int busy_ = 0;                         ///< playing depth; frees wait until it is 0
};

}  // namespace eng
