/*
 * Switches a behaviour on and off and hands its timed routines to the World's scheduler, filed
 * under its object id so they can be stopped together.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace eng {

Behaviour::~Behaviour() = default;

Transform& Behaviour::transform() const { return entity_->transform(); }
World& Behaviour::world() const { return entity_->world(); }

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && entity_ && entity_->ActiveInHierarchy(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    running_ = enabled && entity_ && entity_->ActiveInHierarchy();
    if (!entity_ || !entity_->built_ || !entity_->ActiveInHierarchy()) return;
    World& w = world();
    if (enabled) {
        w.WakeBehaviour(*this);
    } else if (enabledCalled_) {
        // Cleared before the hook runs, so code called from OnDisable already sees the pair as
        // closed.
        enabledCalled_ = false;
        OnDisable();
    }
}

// A disabled behaviour may still start one, as only the entity's state is asked. The empty id
// matches no routine, since real ids count from 1.
RoutineId Behaviour::StartRoutine(Routine routine) {
    // A routine belongs to an active behaviour; on an inactive one it would never end well.
    if (!entity_ || !entity_->ActiveInHierarchy()) return {};
    return world().Routines().Start(std::move(routine), Id(), world().Time(), this);
}

void Behaviour::StopRoutine(RoutineId id) { world().Routines().Stop(id); }

void Behaviour::StopAllRoutines() { world().Routines().StopOwnedBy(Id()); }

void Behaviour::Invoke(std::string op, float seconds) { StartRoutine(InvokeLater(std::move(op), seconds)); }

// The name is taken by value so that the coroutine frame owns it: a reference would dangle once
// Invoke returns.
Routine Behaviour::InvokeLater(std::string op, float seconds) {
    co_await Seconds(seconds);
    MessageTable::Of(*this).Call(*this, op);
}

}  // namespace eng
