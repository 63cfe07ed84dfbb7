#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "engine/core/Prefetch.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
using Record = detail::TweenRecord;
using Extras = detail::TweenExtras;
using detail::kNoSlot;
using detail::SequenceItem;

// Sixtieths of a second never add up exactly: ends and callback times allow this much.
constexpr double kTimeSlack = 1e-6;
// A step that crosses more plays than this (an endless loop of a tiny tween
// after a long freeze) skips the older ones, callbacks included.
constexpr int64_t kMaxPlaysPerStep = 64;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// The four plain transform properties, read and written straight, so that a
// step that knows its property at compile time inlines them.
template <TweenProperty P>
Vec3 ReadTransform(const Transform& t) {
    if constexpr (P == TweenProperty::Position) return t.Position();
    if constexpr (P == TweenProperty::LocalPosition) return t.LocalPosition();
    if constexpr (P == TweenProperty::Rotation) return t.EulerAngles();
    if constexpr (P == TweenProperty::LocalScale) return t.LocalScale();
}

template <TweenProperty P>
void SetTransform(Transform& t, Vec3 v) {
    if constexpr (P == TweenProperty::Position) t.SetPosition(v);
    if constexpr (P == TweenProperty::LocalPosition) t.SetLocalPosition(v);
    if constexpr (P == TweenProperty::Rotation) t.SetEulerAngles(v);
    if constexpr (P == TweenProperty::LocalScale) t.SetLocalScale(v);
}

// How each property is read and written. Single values travel in x.
// Transform properties never look at the extras.
struct PropertyOps {
    Vec3 (*read)(const Record&, const Extras&);
    void (*write)(const Record&, const Extras&, Vec3);
};

template <TweenProperty P>
constexpr PropertyOps kTransformOps = {
    [](const Record& r, const Extras&) { return ReadTransform<P>(*r.transform); },
    [](const Record& r, const Extras&, Vec3 v) { SetTransform<P>(*r.transform, v); },
};

// Indexed by TweenProperty; keep in the enum's order.
constexpr PropertyOps kProperties[] = {
    kTransformOps<TweenProperty::Position>,
    kTransformOps<TweenProperty::LocalPosition>,
    kTransformOps<TweenProperty::Rotation>,
    kTransformOps<TweenProperty::LocalScale>,
    {[](const Record&, const Extras& x) { return Vec3{x.getter ? x.getter() : 0.0f, 0}; },  // Float
     [](const Record&, const Extras& x, Vec3 v) {
         if (x.setter) x.setter(v.x);
     }},
    {[](const Record&, const Extras& x) { return Vec3{x.sprite->Alpha(), 0}; },  // SpriteAlpha
     [](const Record&, const Extras& x, Vec3 v) { x.sprite->SetAlpha(v.x); }},
    {[](const Record&, const Extras& x) { return Vec3{x.sprite->GetFloat(x.materialName), 0}; },  // MaterialFloat
     [](const Record&, const Extras& x, Vec3 v) { x.sprite->SetFloat(x.materialName, v.x); }},
    {[](const Record&, const Extras& x) { return Vec3{x.camera->Size(), 0}; },  // CameraSize
     [](const Record&, const Extras& x, Vec3 v) { x.camera->SetSize(v.x); }},
    kTransformOps<TweenProperty::Position>,  // Shake
};
static_assert(std::size(kProperties) == static_cast<size_t>(TweenProperty::Shake) + 1, "one entry per property");

const PropertyOps& OpsOf(const Record& r) { return kProperties[static_cast<size_t>(r.property)]; }

/// Writes the value `eased` of the way from `from` to `to`, reading and writing
/// the target through `read` and `write`. Inline, so that the fast step's
/// straight transform calls are inlined too.
template <class Read, class Write>
inline void WriteValue(const Record& r, double eased, Read&& read, Write&& write) {
    const Vec3 v = eased >= 1.0 ? r.to : eased <= 0.0 ? r.from : r.from + (r.to - r.from) * static_cast<float>(eased);
    if (r.axes == kAxisAll) {
        write(v);
        return;
    }
    // One-axis moves leave the other axes to whoever else moves the target.
    // (Built whole, not axis by axis: partial writes stall the read that follows.)
    const Vec3 now = read();
    write(Vec3{r.axes & kAxisX ? v.x : now.x, r.axes & kAxisY ? v.y : now.y, r.axes & kAxisZ ? v.z : now.z});
}

template <TweenProperty P>
inline void WriteTransformValue(const Record& r, double eased) {
    Transform& t = *r.transform;
    WriteValue(r, eased, [&t] { return ReadTransform<P>(t); }, [&t](Vec3 v) { SetTransform<P>(t, v); });
}

/// Written straight into a Transform: no game code (getter, setter) runs to read or write it.
constexpr bool IsPlainTransform(TweenProperty p) {
    return p == TweenProperty::Position || p == TweenProperty::LocalPosition || p == TweenProperty::Rotation ||
           p == TweenProperty::LocalScale;
}

/// `d` brought into (-180, 180].
float Wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

bool Forward(const Record& r, int64_t play) { return r.loopType == LoopType::Restart || play % 2 == 0; }

/// Time a nested tween takes in its sequence: delay and every play (forever counts as once).
double Span(const Record& r) { return r.delay + r.length * std::max(1, r.loops); }

/// Eased progress of play `play` at `pos` seconds into it (a Yoyo play runs backwards).
/// Always inlined: a call here, in the middle of every tween's step, costs more than its work.
[[gnu::always_inline]] inline double Progress(const Record& r, int64_t play, double pos) {
    if (r.length <= 0) return 1.0;
    const double x = Forward(r, play) ? pos : r.length - pos;
    return detail::EvaluateExact(r.ease, x / r.length);
}

struct PlayPos {
    int64_t play;
    double pos;
};

/// Which play `t` seconds (after the delay, never negative) fall in, and how far into it.
PlayPos Locate(double t, double length, int plays) {
    if (plays > 0 && t + kTimeSlack >= length * plays) return {plays - 1, length};
    // Truncation is the floor here (t >= 0) and, unlike std::floor, needs no library call.
    const auto play = static_cast<int64_t>(t / length);
    return {play, std::clamp(t - static_cast<double>(play) * length, 0.0, length)};
}

/// Offset of kick `j` of a shake; kick 0 and the one after the last are the start itself.
/// Kicks alternate direction, each bent by up to `randomness` degrees.
Vec3 ShakeKick(const Extras& r, int j) {
    if (j <= 0 || j > r.kicks) return {};
    Random g(r.shakeSeed + static_cast<uint64_t>(j));
    const float bend = g.Range(-r.randomness, r.randomness);
    const double a = (r.shakeAngle + 180.0 * (j - 1) + bend) * kDegToRad;
    const float z = g.Range(-1.0f, 1.0f);
    const float fade = r.fadeOut ? static_cast<float>(r.kicks - j + 1) / static_cast<float>(r.kicks) : 1.0f;
    const Vec3 dir{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), z};
    return Vec3::Scale(r.strength, dir) * fade;
}
}  // namespace

// --- driven by the World ------------------------------------------------------

void TweenSystem::Advance(float scaledDt) {
    if (!(scaledDt > 0)) return;
    ++busy_;
    // Only what exists now: tweens made by callbacks during this pass step next time.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        // Records two rounds ahead (both lines a record may span), then the
        // transform of one that has come in.
        if (i + 2 * kPrefetchAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(&At(order_[i + 2 * kPrefetchAhead].slot));
            Prefetch(ahead);
            Prefetch(ahead + sizeof(Record) - 1);
        }
        if (i + kPrefetchAhead < n) {
            const Record& next = At(order_[i + kPrefetchAhead].slot);
            if (next.transform) Prefetch(next.transform);
        }
        const TweenId id = order_[i];
        Record* r = Live(id);
        if (!r || r->parent != kNoSlot) continue;
        if (!TargetAlive(*r)) {
            KillSlot(id.slot);
            continue;
        }
        r->elapsed += scaledDt;
        if (!StepWithinPlay(*r)) Play(id.slot);
    }
    --busy_;
    if (orderDirty_) {
        orderDirty_ = false;
        order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](TweenId id) {
                                    const Record* r = Live(id);
                                    return !r || r->parent != kNoSlot;
                                    }),
                     order_.end());
    }
    Settle();
}

void TweenSystem::KillOwnedBy(ObjectId entity) {
    if (live_ == 0) return;  // the common case while a scene is torn down
    for (size_t slot = 0; slot < slots_; ++slot) {
        const Record& r = At(slot);
        if (r.serial && !r.Dead() && r.owner == entity) KillSlot(static_cast<uint32_t>(slot));
    }
    Settle();
}

void TweenSystem::KillAll() {
    for (size_t slot = 0; slot < slots_; ++slot)
        if (At(slot).serial && !At(slot).Dead()) KillSlot(static_cast<uint32_t>(slot));
    if (busy_ == 0) order_.clear();
    Settle();
}

size_t TweenSystem::Count() const { return live_; }

// --- making -------------------------------------------------------------------

TweenId TweenSystem::Allocate() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = slots_++;
        if (slot % kBlock == 0) {
            blocks_.push_back(std::make_unique<Record[]>(kBlock));
            extras_.push_back(std::make_unique<Extras[]>(kBlock));
        }
    }
    if (nextSerial_ == 0) nextSerial_ = 1;
    const uint32_t serial = nextSerial_++;
    At(slot).serial = serial;
    ++live_;
    const size_t word = serial / 64;
    if (word >= completedBits_.size()) completedBits_.resize(word + 1, 0);
    completedBits_[word] &= ~(uint64_t{1} << (serial % 64));
    return {slot, serial};
}

Tween TweenSystem::Create(const TweenDef& def) {
    Entity* targetEntity = nullptr;
    ObjectId target;
    switch (def.property) {
        case TweenProperty::Position:
        case TweenProperty::LocalPosition:
        case TweenProperty::Rotation:
        case TweenProperty::LocalScale:
        case TweenProperty::Shake:
            if (!def.transform) return {};
            targetEntity = &def.transform->entity();
            target = targetEntity->Id();
            break;
        case TweenProperty::SpriteAlpha:
        case TweenProperty::MaterialFloat:
            if (!def.sprite) return {};
            targetEntity = &def.sprite->entity();
            target = def.sprite->Id();
            break;
        case TweenProperty::CameraSize:
            if (!def.camera) return {};
            targetEntity = &def.camera->entity();
            target = def.camera->Id();
            break;
        case TweenProperty::Float:
            if (!def.owner) return {};
            target = def.owner->Id();
            break;
    }
    Entity* owner = def.owner ? def.owner : targetEntity;
    if (!owner || !Object::IsAlive(owner->Id()) || !Object::IsAlive(target)) return {};

    const TweenId id = Allocate();
    Record& r = At(id.slot);
    Extras& x = ExtrasOf(id.slot);
    r.owner = owner->Id();
    r.target = target;
    r.property = def.property;
    r.length = std::max(0.0f, def.seconds);
    r.to = def.to;
    const bool move = def.property == TweenProperty::Position || def.property == TweenProperty::LocalPosition;
    r.axes = move && (def.axes & kAxisAll) ? def.axes & kAxisAll : kAxisAll;
    r.transform = def.transform;
    x.rotateMode = def.rotateMode;
    x.sprite = def.sprite;
    x.camera = def.camera;
    x.getter = def.getter;
    x.setter = def.setter;
    x.materialName = def.materialName;
    if (def.property == TweenProperty::Shake) {
        // Kicks per second are the point of a shake: an easing would bunch them up.
        r.ease = Ease::Linear;
        x.strength = def.strength;
        x.randomness = std::clamp(def.randomness, 0.0f, 180.0f);
        x.fadeOut = def.fadeOut;
        x.kicks = r.length > 0 ? std::max(1, static_cast<int>(std::lround(def.vibrato * r.length))) : 0;
        Random& rng = targetEntity->world().Rng();
        x.shakeSeed = rng.NextU64();
        x.shakeAngle = rng.Range(0.0f, 360.0f);
    }
    order_.push_back(id);
    return Tween(*this, id);
}

Sequence TweenSystem::NewSequence(Entity& owner) {
    if (!Object::IsAlive(owner.Id())) return {};
    const TweenId id = Allocate();
    Record& r = At(id.slot);
    r.sequence = true;
    r.owner = r.target = owner.Id();
    r.ease = Ease::Linear;
    order_.push_back(id);
    return Sequence(*this, id);
}

// --- for the handles ------------------------------------------------------------

TweenSystem::Record* TweenSystem::Live(TweenId id) {
    if (id.serial == 0 || id.slot >= slots_) return nullptr;
    Record& r = At(id.slot);
    return r.serial == id.serial && !r.Dead() ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Live(TweenId id) const { return const_cast<TweenSystem*>(this)->Live(id); }

bool TweenSystem::IsComplete(TweenId id) const {
    const size_t word = id.serial / 64;
    return id.serial != 0 && word < completedBits_.size() && (completedBits_[word] >> (id.serial % 64) & 1);
}

float TweenSystem::LengthOf(TweenId id) const {
    const Record* r = Live(id);
    return r ? static_cast<float>(r->length) : 0.0f;
}

void TweenSystem::SetEase(TweenId id, Ease ease) {
    if (Record* r = Live(id)) r->ease = ease;
}

void TweenSystem::SetDelay(TweenId id, float seconds) {
    Record* r = Live(id);
    if (r && !r->started && r->parent == kNoSlot) r->delay = std::max(0.0f, seconds);
}

void TweenSystem::SetLoops(TweenId id, int count, LoopType type) {
    Record* r = Live(id);
    if (!r || r->started || r->parent != kNoSlot) return;
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
}

void TweenSystem::SetOnComplete(TweenId id, std::function<void()> callback) {
    if (Live(id)) ExtrasOf(id.slot).onComplete = std::move(callback);
}

void TweenSystem::Kill(TweenId id, bool complete) {
    Record* r = Live(id);
    if (!r || r->parent != kNoSlot) return;  // a nested tween obeys its sequence
    if (complete)
        CompleteSlot(id.slot);
    else
        KillSlot(id.slot);
    Settle();
}

void TweenSystem::PlaceTween(TweenId sequence, Place where, float seconds, TweenId tween) {
    Record* q = Live(sequence);
    Record* c = Live(tween);
    if (!q || !c || !q->sequence || q->started || c->sequence || c->started || c->parent != kNoSlot) return;
    Extras& x = ExtrasOf(sequence.slot);
    const double start = where == Place::Append ? q->length
                         : where == Place::Join ? x.lastStart
                                                : std::max(0.0, static_cast<double>(seconds));
    c->parent = sequence.slot;
    orderDirty_ = true;
    x.items.push_back({start, tween, {}});
    x.lastStart = start;
    q->length = std::max(q->length, start + Span(*c));
}

void TweenSystem::AppendInterval(TweenId sequence, float seconds) {
    Record* q = Live(sequence);
    if (!q || !q->sequence || q->started) return;
    ExtrasOf(sequence.slot).lastStart = q->length;
    q->length += std::max(0.0f, seconds);
}

void TweenSystem::PlaceCallback(TweenId sequence, bool append, float seconds, std::function<void()> callback) {
    Record* q = Live(sequence);
    if (!q || !q->sequence || q->started) return;
    const double start = append ? q->length : std::max(0.0, static_cast<double>(seconds));
    Extras& x = ExtrasOf(sequence.slot);
    x.items.push_back({start, {}, std::move(callback)});
    x.lastStart = start;
    q->length = std::max(q->length, start);
}

// --- playing --------------------------------------------------------------------


void TweenSystem::Begin(uint32_t slot) {
    Record& r = At(slot);
    Extras& x = ExtrasOf(slot);
    r.started = true;
    if (r.sequence) {
        // Stable by start time (insertion sort: short lists, no allocation), so
        // items placed at the same time keep the order they were placed in.
        auto& items = x.items;
        for (size_t i = 1; i < items.size(); ++i) {
            auto at = std::upper_bound(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i), items[i].start,
                                       [](double t, const SequenceItem& item) { return t < item.start; });
            std::rotate(at, items.begin() + static_cast<std::ptrdiff_t>(i),
                        items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
        x.prevTime = -1;
        return;
    }
    if (!TargetAlive(r)) return;
    r.quickSteps = IsPlainTransform(r.property) && r.length > 0;
    const Vec3 now = OpsOf(r).read(r, x);
    r.from = now;
    if (r.property == TweenProperty::Rotation && x.rotateMode == RotateMode::Shortest) {
        // Start from the equivalent angle nearest the target, so the end reads exactly the target.
        r.from = {r.to.x - Wrap180(r.to.x - now.x), r.to.y - Wrap180(r.to.y - now.y),
                  r.to.z - Wrap180(r.to.z - now.z)};
    }
}

void TweenSystem::Play(uint32_t slot) {
    Record& r = At(slot);  // pooled: it stays put while callbacks add records
    if (r.Dead() || r.elapsed + kTimeSlack < r.delay) return;
    ++busy_;
    r.stepping = true;
    if (!r.started) Begin(slot);

    const bool once = r.length <= 0;
    const int plays = once ? 1 : r.loops;
    const double t = std::max(0.0, r.elapsed - r.delay);
    const bool finishing = plays > 0 && (once || t + kTimeSlack >= r.length * plays);
    const PlayPos goal = finishing ? PlayPos{plays - 1, r.length} : Locate(t, r.length, -1);

    if (goal.play - r.loop > kMaxPlaysPerStep) {
        r.loop = goal.play - 1;
        if (r.sequence) ExtrasOf(slot).prevTime = Forward(r, r.loop) ? r.length : 0.0;
    }
    for (;;) {
        const bool last = r.loop >= goal.play;
        Render(slot, r, r.loop, last ? goal.pos : r.length);
        if (r.Dead() || last) break;
        ++r.loop;
        Rewind(slot);
        if (r.Dead()) break;
    }
    if (finishing && !r.Dead()) Finish(slot);
    r.stepping = false;
    --busy_;
    if (r.completeRequested) {
        r.completeRequested = false;
        CompleteSlot(slot);
    }
}

void TweenSystem::Render(uint32_t slot, Record& r, int64_t play, double pos) {
    const double eased = Progress(r, play, pos);
    if (r.sequence)
        RenderSequence(slot, r.length * eased, Forward(r, play));
    else
        Apply(slot, r, eased);
}

void TweenSystem::RenderSequence(uint32_t slot, double time, bool forward) {
    const Record& q = At(slot);
    Extras& x = ExtrasOf(slot);
    const double prev = x.prevTime;
    x.prevTime = time;
    // Items in start order (reversed when running backwards): each tween is set
    // to where the timeline is, each callback crossed since the last step runs.
    const size_t n = x.items.size();  // fixed: a started sequence takes no new items
    for (size_t j = 0; j < n; ++j) {
        SequenceItem& item = x.items[forward ? j : n - 1 - j];
        if (item.tween.serial) {
            SeekNested(item.tween, time - item.start, forward);
            continue;
        }
        const bool crossed = forward ? prev < item.start - kTimeSlack && item.start - kTimeSlack <= time
                                     : time <= item.start + kTimeSlack && item.start + kTimeSlack < prev;
        if (!crossed || !item.callback) continue;
        item.callback();
        if (q.Dead()) return;  // the callback killed its own sequence
    }
}

void TweenSystem::Rewind(uint32_t slot) {
    const Record& q = At(slot);
    if (!q.sequence || q.loopType != LoopType::Restart) return;
    Extras& x = ExtrasOf(slot);
    // Back to the top for the next play, latest item first, so that the
    // earliest tween's start value is what remains on a shared target.
    for (size_t i = x.items.size(); i-- > 0;) {
        const SequenceItem& item = x.items[i];
        if (item.tween.serial) SeekNested(item.tween, -item.start, false);
    }
    x.prevTime = -1;
}

void TweenSystem::SeekNested(TweenId id, double local, bool forward) {
    Record* c = Live(id);
    if (!c) return;
    if (!TargetAlive(*c)) {
        KillSlot(id.slot);
        return;
    }
    if (!c->started) {
        // Its start value is read when the timeline first reaches it.
        if (!forward || local + kTimeSlack < c->delay) return;
        Begin(id.slot);
    }
    const double span = Span(*c);
    local = std::clamp(local, 0.0, span);
    double& lastLocal = ExtrasOf(id.slot).lastLocal;
    const double before = lastLocal;
    // Written only when its own time moves: a finished tween, or one still
    // ahead, leaves a shared target to the tween whose turn it is.
    if (local == before) return;
    lastLocal = local;
    const double t = local - c->delay;
    double eased = 0.0;
    if (c->length <= 0) {
        eased = t >= 0 ? 1.0 : 0.0;
    } else if (t >= 0) {
        const PlayPos p = Locate(t, c->length, std::max(1, c->loops));
        eased = Progress(*c, p.play, p.pos);
    }
    Apply(id.slot, *c, eased);
    if (forward && !c->Dead() && before + kTimeSlack < span && local + kTimeSlack >= span) RunOnComplete(id.slot);
}

bool TweenSystem::StepWithinPlay(const Record& r) {
    // Most steps of most tweens: a started transform tween moving inside the
    // play it was already in. No game code runs on this path (no getter,
    // setter or callback), so the checks Play makes around them are not needed.
    if (!r.quickSteps) return false;
    if (r.elapsed + kTimeSlack < r.delay) return false;
    const double t = std::max(0.0, r.elapsed - r.delay);
    if (r.loops > 0 && t + kTimeSlack >= r.length * r.loops) return false;  // finishing
    // Well inside the play it was in, Locate's division would name that same
    // play: the margin (2^-40 of the play's end) dwarfs the rounding of t / length.
    // Near an edge, or past it, Play does it the long way.
    const double start = static_cast<double>(r.loop) * r.length;
    const double end = start + r.length;
    const double margin = end * 0x1p-40;
    if (!(t > start + margin && t + margin < end)) return false;
    const double pos = std::clamp(t - start, 0.0, r.length);  // as Locate has it
    const double eased = Progress(r, r.loop, pos);
    // One case per property, so each writes through its own straight calls, inlined.
    switch (r.property) {
        case TweenProperty::Position: WriteTransformValue<TweenProperty::Position>(r, eased); break;
        case TweenProperty::LocalPosition: WriteTransformValue<TweenProperty::LocalPosition>(r, eased); break;
        case TweenProperty::Rotation: WriteTransformValue<TweenProperty::Rotation>(r, eased); break;
        case TweenProperty::LocalScale: WriteTransformValue<TweenProperty::LocalScale>(r, eased); break;
        default: return false;
    }
    return true;
}

void TweenSystem::Apply(uint32_t slot, const Record& r, double eased) {
    if (!TargetAlive(r)) {
        KillSlot(slot);
        return;
    }
    Write(slot, r, eased);
}

void TweenSystem::Write(uint32_t slot, const Record& r, double eased) {
    const PropertyOps& ops = OpsOf(r);
    const Extras& x = ExtrasOf(slot);
    if (r.property == TweenProperty::Shake) {
        // Straight lines from kick to kick, starting and ending on the start position.
        if (eased >= 1.0 || x.kicks <= 0) {
            ops.write(r, x, r.from);
            return;
        }
        const double u = std::max(eased, 0.0) * (x.kicks + 1);
        const int i = std::min(static_cast<int>(u), x.kicks);
        const Vec3 offset = Vec3::Lerp(ShakeKick(x, i), ShakeKick(x, i + 1), static_cast<float>(u - i));
        ops.write(r, x, r.from + offset);
        return;
    }
    WriteValue(r, eased, [&] { return ops.read(r, x); }, [&](Vec3 v) { ops.write(r, x, v); });
}

void TweenSystem::CompleteSlot(uint32_t slot) {
    Record& r = At(slot);
    if (r.Dead() || r.parent != kNoSlot) return;
    if (r.stepping) {  // from one of its own callbacks: after this step
        r.completeRequested = true;
        return;
    }
    if (!TargetAlive(r)) {
        KillSlot(slot);
        return;
    }
    if (r.loops < 0) r.loops = static_cast<int>(std::min<int64_t>(r.loop + 1, INT_MAX));
    const int plays = r.length > 0 ? r.loops : 1;
    r.elapsed = std::max(r.elapsed, static_cast<double>(r.delay) + r.length * plays);
    Play(slot);
}

void TweenSystem::Finish(uint32_t slot) {
    if (At(slot).sequence)
        for (const SequenceItem& item : ExtrasOf(slot).items)
            if (Live(item.tween)) Retire(item.tween.slot, true);
    Retire(slot, true);
    RunOnComplete(slot);
    Settle();
}

void TweenSystem::KillSlot(uint32_t slot) {
    const Record& r = At(slot);
    if (r.Dead()) return;
    if (r.sequence)
        for (const SequenceItem& item : ExtrasOf(slot).items)
            if (Live(item.tween)) Retire(item.tween.slot, false);
    Retire(slot, false);
    Settle();
}

void TweenSystem::RunOnComplete(uint32_t slot) {
    Extras& x = ExtrasOf(slot);
    if (!x.onComplete) return;
    // Run a moved-out copy: the callback may set a new OnComplete on this very tween.
    std::function<void()> callback = std::move(x.onComplete);
    x.onComplete = nullptr;
    callback();
    // A nested tween completes again on its sequence's next play.
    if (!At(slot).Dead() && !x.onComplete) x.onComplete = std::move(callback);
}

void TweenSystem::Retire(uint32_t slot, bool completed) {
    Record& r = At(slot);
    if (completed) {
        r.completed = true;
        completedBits_[r.serial / 64] |= uint64_t{1} << (r.serial % 64);
    } else {
        r.killed = true;
    }
    --live_;
    orderDirty_ = true;
    doomed_.push_back(slot);
}

void TweenSystem::Settle() {
    if (busy_ > 0) return;
    // Index loop: destroying a callback's captures could, in theory, kill more.
    for (size_t i = 0; i < doomed_.size(); ++i) {
        At(doomed_[i]) = Record{};
        Extras& x = ExtrasOf(doomed_[i]);
        // Keep the buffers for the next record in this slot.
        std::vector<SequenceItem> items = std::move(x.items);
        items.clear();
        std::string name = std::move(x.materialName);
        name.clear();
        x = Extras{};
        x.items = std::move(items);
        x.materialName = std::move(name);
        free_.push_back(doomed_[i]);
    }
    doomed_.clear();
}

}  // namespace eng
