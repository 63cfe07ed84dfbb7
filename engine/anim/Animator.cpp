/*
 * Plays one clip state of a controller at a time, firing its events and taking its transitions.
 * Each Step spends any hold, moves the clip time forward, sends the events it crossed and then
 * takes at most one transition. Event handlers can switch the state, swap the controller or
 * destroy the animator in the middle of a step, so every state entry raises a serial number that
 * event firing compares after each message. The controller named in the field is looked up once,
 * on waking or on the first call that needs it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace eng {

BRAWL_COMPONENT(Animator);

namespace {
// A huge step on a short looping clip plays (and fires) at most this many loops.
constexpr double kMaxLoopsPerStep = 8;
// Float time adds up in small errors; an exit time of 0.5 is met at 0.4999999.
constexpr float kExitSlack = 1e-5f;
}  // namespace

Animator::~Animator() {
    // system_ is null once OnDisable has run, so an animator that has already left does not leave
    // again.
    if (system_) system_->Leave(this);
}

void Animator::Awake() {
    // Puts the speed loaded from the field through the same clamp as one set by code.
    SetSpeed(speed_);
    EnsureController();
}

void Animator::OnEnable() {
    if (system_) return;
    system_ = &world().Animators();
    system_->Join(this);
}

void Animator::OnDisable() {
    if (!system_) return;
    system_->Leave(this);
    system_ = nullptr;
}

void Animator::Fields(FieldTable& t) {
    t.Add("controller", controllerRef_);
    t.Add("speed", speed_);
    t.Within(0, 100);  // scales every clip's time
}

// --- states -----------------------------------------------------------------

bool Animator::Play(std::string_view state) {
    EnsureController();
    if (!controller_) return false;
    const int i = controller_->FindState(state);
    if (i < 0) return false;
    // The state already playing keeps its time and its pending events, and still counts as
    // success.
    if (i != state_) Enter(i);
    return true;
}

bool Animator::Restart(std::string_view state) {
    EnsureController();
    if (!controller_) return false;
    const int i = controller_->FindState(state);
    if (i < 0) return false;
    Enter(i);
    return true;
}

// The clip is checked first because CurrentState is "" without one, which would match an empty
// name.
bool Animator::IsPlaying(std::string_view state) const { return CurrentClip() && CurrentState() == state; }

bool Animator::HasClip(std::string_view name) const {
    const auto& clips = ClipNames();
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}

std::string_view Animator::CurrentState() const {
    const AnimClip* c = CurrentClip();
    return c ? std::string_view(c->name) : std::string_view();
}

const AnimClip* Animator::CurrentClip() const {
    if (!controller_ || state_ < 0) return nullptr;
    return &controller_->states[static_cast<size_t>(state_)];
}

float Animator::NormalizedTime() const {
    const AnimClip* c = CurrentClip();
    if (!c) return 0;
    if (c->length <= 0) return 1;  // a pose is over as soon as it starts
    // Uses the unwrapped time, so 0.75 s played of a looping 0.5 s clip gives 1.5.
    return static_cast<float>(played_ / c->length);
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    played_ = 0;
    entered_ = true;
    // Raised even when the same state restarts, which the state index alone would not show to
    // FireEvents.
    ++serial_;
}

// --- bools and speed ----------------------------------------------------------

bool Animator::SetBool(std::string_view name, bool value) {
    EnsureController();
    if (!controller_) return false;
    const int i = controller_->FindBool(name);
    if (i < 0) return false;
    bools_[static_cast<size_t>(i)] = value;
    return true;
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller_) return false;
    const int i = controller_->FindBool(name);
    return i >= 0 && bools_[static_cast<size_t>(i)];
}

void Animator::SetSpeed(float speed) { speed_ = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f; }

// --- controller ---------------------------------------------------------------

const std::vector<std::string>& Animator::ClipNames() const {
    static const std::vector<std::string> none;
    return controller_ ? controller_->clipNames : none;
}

void Animator::SetController(const AnimatorController* controller) {
    // Set before the early return, so that a null set before waking also keeps the field's name
    // from being looked up later.
    resolved_ = true;
    if (controller == controller_) return;
    controller_ = controller;
    controllerRef_.name = controller ? controller->name : std::string();
    bools_.clear();
    if (!controller) {
        state_ = -1;
        time_ = 0;
        played_ = 0;
        entered_ = false;
        ++serial_;
        return;
    }
    // The bools are refilled in the controller's order, since SetBool and the transition
    // conditions index both lists alike.
    for (const auto& b : controller->bools) bools_.push_back(b.initial);
    Enter(controller->defaultState);
}

bool Animator::SetController(std::string_view name) {
    if (name.empty()) {
        SetController(static_cast<const AnimatorController*>(nullptr));
        return true;
    }
    const AnimatorController* c = world().Animators().Library().Find(name);
    if (!c) return false;
    SetController(c);
    return true;
}

void Animator::EnsureController() {
    if (resolved_) return;
    resolved_ = true;
    // An unknown name leaves the animator without a controller; the content
    // loader reports it as a set-up error before the first frame.
    if (!controllerRef_.name.empty()) SetController(world().Animators().Library().Find(controllerRef_.name));
}

// --- stepping -------------------------------------------------------------------

void Animator::Hold(float seconds) {
    if (std::isfinite(seconds)) hold_ = std::max(hold_, seconds);
}

void Animator::Step(float dt) {
    if (!IsActiveAndEnabled()) return;
    // Only the part of the step left after the hold plays: with 0.04 s held and a step of 0.1 s,
    // the clip gets 0.06 s.
    if (hold_ > 0 && dt > 0) {
        const float held = std::min(hold_, dt);
        hold_ -= held;
        dt -= held;
    }
    EnsureController();
    const AnimClip* clip = CurrentClip();
    if (!clip) return;
    const double delta = static_cast<double>(dt) * speed_ * clip->speed;
    if (!(delta > 0)) return;  // frozen: no time, no events, no transitions

    const double from = played_;
    const double length = clip->length;
    // A looping clip of 0.5 s moves at most 4 s in one step, while a non-looping one stops at its
    // length.
    const double to = clip->loop ? from + std::min(delta, kMaxLoopsPerStep * length) : std::min(from + delta, length);
    played_ = to;
    time_ = static_cast<float>(clip->loop ? std::fmod(to, length) : to);
    const bool fromEntry = entered_;
    // Cleared before the events fire, so a state entered by a handler keeps its own mark for the
    // next step.
    entered_ = false;

    // Stopping here also protects TakeTransition, which reads controller_ without a null check,
    // from a handler that removed the controller.
    if (!FireEvents(*clip, from, to, fromEntry)) return;
    TakeTransition();
}

bool Animator::FireEvents(const AnimClip& clip, double from, double to, bool fromEntry) {
    if (clip.events.empty()) return true;
    const Ref<Animator> self(this);
    Entity& e = entity();
    const uint32_t serial = serial_;
    const bool wasDestroying = e.IsDestroying();  // one with a lifetime keeps its events
    auto carryOn = [&] {
        // The reference is tested first, because a handler may have destroyed this animator and
        // the other tests read its members.
        return self && IsActiveAndEnabled() && serial_ == serial && (wasDestroying || !e.IsDestroying());
    };

    const double length = clip.length;
    // Counts the loops the step touches: from 0.4 to 1.2 s in a 0.5 s clip covers loops 0 to 2, so
    // an event at 0.1 s is skipped at 0.1 and fires at 0.6 and 1.1. A non-looping clip stays in
    // loop 0, which also avoids dividing by a zero length.
    const long first = clip.loop ? static_cast<long>(std::floor(from / length)) : 0;
    const long last = clip.loop ? static_cast<long>(std::floor(to / length)) : 0;
    for (long loop = first; loop <= last; ++loop) {
        const double start = static_cast<double>(loop) * length;
        for (const AnimClip::Event& ev : clip.events) {
            const double at = start + ev.time;
            if (at > to) break;  // sorted by time
            // An event exactly at the start of the step fired at the end of the previous one,
            // unless the state was just entered.
            if (at < from || (at == from && !fromEntry)) continue;
            e.SendMessage(ev.op, ev.arg);
            if (!carryOn()) return false;
        }
    }
    return true;
}

void Animator::TakeTransition() {
    const float t = NormalizedTime();
    // The controller's order is the priority, as the first transition that passes every test wins.
    for (const AnimTransition& tr : controller_->transitions) {
        if (tr.from != AnimTransition::kAnyState && tr.from != state_) continue;
        if (tr.to == state_ && !tr.toSelf) continue;
        // Loops count in t, so an exit time of 0.75 stays met at 1.2, in the second loop.
        if (tr.HasExitTime() && t + kExitSlack < tr.exitTime) continue;
        const bool hold = std::all_of(tr.conditions.begin(), tr.conditions.end(), [&](const AnimTransition::Condition& c) {
            return (bools_[static_cast<size_t>(c.param)] != 0) == c.is;
        });
        if (!hold) continue;
        Enter(tr.to);
        return;
    }
}

}  // namespace eng
