#pragma once
// One slot of the TweenSystem's pool: a tween or a sequence. Internal to the
// tween library; game code holds handles.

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

namespace eng::detail {

inline constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

/// A sequence entry: a nested tween, or a callback when `tween` names nothing.
struct SequenceItem {
    double start = 0;  ///< sequence seconds
    TweenId tween;
    std::function<void()> callback;
};

// Every step reads the fields from `serial` down to `transform`: they come
// first, together, so that stepping thousands of tweens stays in the cache.
struct TweenRecord {
    uint32_t serial = 0;  ///< 0: a free slot
    bool sequence = false;
    bool started = false;            ///< start values read / timeline sorted
    bool killed = false;
    bool completed = false;
    bool stepping = false;           ///< its timeline is being played right now
    bool completeRequested = false;  ///< Complete() from inside its own step, done after it
    uint32_t parent = kNoSlot;       ///< the sequence it belongs to
    ObjectId owner;                  ///< the entity it dies with
    ObjectId target;                 ///< the object it writes (the owner for Float and sequences)

    // Timeline (seconds)
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;           ///< plays; -1 forever
    float delay = 0;
    double length = 0;       ///< one play: a tween's duration, a sequence's timeline
    double elapsed = 0;      ///< game time since its first step, delay included
    int64_t loop = 0;        ///< the play being played

    // What a tween writes
    TweenProperty property = TweenProperty::Position;
    uint8_t axes = kAxisAll;
    RotateMode rotateMode = RotateMode::Shortest;
    Vec3 from, to;
    Transform* transform = nullptr;
    double lastLocal = -1;   ///< nested tween: its local time at the last evaluation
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
    float shakeAngle = 0;     ///< direction of the first kick, degrees
    uint64_t shakeSeed = 0;   ///< drawn from the world's generator when made

    // Sequence
    std::vector<SequenceItem> items;  ///< sorted by start when it first steps
    double lastStart = 0;             ///< start of the previously placed item, for Join
    double prevTime = -1;             ///< eased timeline time at the last step; -1 before the first

    bool Dead() const { return killed || completed; }
};

}  // namespace eng::detail
