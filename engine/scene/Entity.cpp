/*
 * Attaches behaviours, passes messages to them and works out whether an entity is active in the
 * scene. A change runs down the transform tree, parent before child, and the World hears of each
 * built entity whose state flipped.
 */
#include "engine/scene/Entity.h"

#include "engine/scene/World.h"

namespace eng {

Entity::Entity(World& world, std::string name) : world_(world), name_(std::move(name)) {}

Entity::~Entity() = default;

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(transform_.Parent() ? transform_.Parent()->ActiveInHierarchy() : true);
}

void Entity::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Hiding a child under an already hidden parent ends here: false stays false, and nothing
    // below it can differ.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& b : behaviours_) b->running_ = b->enabled_ && now;
    if (built_) {
        if (now)
            world_.OnActivated(*this);
        else
            world_.OnDeactivated(*this);
    }
    for (Entity* c : transform_.Children()) c->UpdateActiveInHierarchy(now);
}

Behaviour* Entity::Attach(std::unique_ptr<Behaviour> b, uint8_t hooks) {
    Behaviour* raw = b.get();
    raw->entity_ = this;
    raw->hooks_ = hooks;
    raw->running_ = raw->enabled_ && activeInHierarchy_;
    behaviours_.push_back(std::move(b));
    // Told last, once the back pointer, hook bits and ownership are in place.
    world_.Attached(*this, *raw);
    return raw;
}

bool Entity::SendMessage(std::string_view op, const MessageArg& arg) {
    bool handled = false;
    // Index loop: an operation may add behaviours to this entity.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        // The |= does not short-circuit, so later behaviours get the call even after one has
        // handled it.
        handled |= MessageTable::Of(b).Call(b, op, arg);
    }
    return handled;
}

}  // namespace eng
