#pragma once
// One slot of the TweenSystem's pool: a tween or a sequence, in two parts
// kept in parallel blocks. Internal to the tween library; game code holds
// handles.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenDef.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class Camera;
class Sprite;
class Transform;
}  // namespace eng

namespace eng::detail {

inline constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

/// A sequence entry: a nested tween, or a callback when `tween` names nothing.
struct SequenceItem {
    double start = 0;  ///< sequence seconds
    TweenId tween;
    std::function<void()> callback;
};

// What every step of every tween reads and writes, and nothing else: records
// lie back to back, so stepping thousands of tweens streams through memory
// instead of pulling in callbacks and strings it never looks at.
// What a step decides on (is it live, whose is it, which path) comes first,
// within 32 bytes, so that it is in the first cache line a record touches.
struct TweenRecord {
    uint32_t serial = 0;        ///< 0: a free slot
    uint32_t parent = kNoSlot;  ///< the sequence it belongs to
    ObjectId owner;             ///< the entity it dies with
    ObjectId target;            ///< the object it writes (the owner for Float and sequences)
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    TweenProperty property = TweenProperty::Position;
    uint8_t axes = kAxisAll;
    bool sequence : 1 = false;
    bool started : 1 = false;            ///< start values read / timeline sorted
    bool killed : 1 = false;
    bool completed : 1 = false;
    bool stepping : 1 = false;           ///< its timeline is being played right now
    bool completeRequested : 1 = false;  ///< Complete() from inside its own step, done after it
    bool quickSteps : 1 = false;         ///< a started transform tween of some length: StepWithinPlay may take it

    // Timeline (seconds)
    int loops = 1;       ///< plays; -1 forever
    float delay = 0;
    double length = 0;   ///< one play: a tween's duration, a sequence's timeline
    double elapsed = 0;  ///< game time since its first step, delay included
    int64_t loop = 0;    ///< the play being played

    // What a transform tween writes
    Transform* transform = nullptr;
    Vec3 from, to;

    bool Dead() const { return killed || completed; }
};
static_assert(sizeof(TweenRecord) <= 96, "two records to three cache lines");

// The rest of a record: read when a tween starts, completes, or drives
// something other than a transform, and by sequences.
struct TweenExtras {
    RotateMode rotateMode = RotateMode::Shortest;
    double lastLocal = -1;  ///< nested tween: its local time at the last evaluation
    std::function<void()> onComplete;
    Sprite* sprite = nullptr;
    Camera* camera = nullptr;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::string materialName;

    // Shake
    Vec3 strength;
    float randomness = 90;
    bool fadeOut = true;
    int kicks = 0;
    float shakeAngle = 0;    ///< direction of the first kick, degrees
    uint64_t shakeSeed = 0;  ///< drawn from the world's generator when made

    // Sequence
    std::vector<SequenceItem> items;  ///< sorted by start when it first steps
    double lastStart = 0;             ///< start of the previously placed item, for Join
    double prevTime = -1;             ///< eased timeline time at the last step; -1 before the first
};

}  // namespace eng::detail
