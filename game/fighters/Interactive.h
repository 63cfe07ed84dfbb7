#pragma once
// A prop the player can pick up. It enters the registry's pickup list when it
// starts; the player's lift and throw set and clear `holder`.
//
// A carried prop is airborne (its Sky is set on the lift) but must not land
// in the hand, so the landing test asks Carried() first. On the throw, the
// prop takes the thrower's ground line: it lands on the street where the
// thrower stands, not at the height it was picked up from.
//
// Scene fields: "holder" (entity path, usually left empty).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}  // namespace eng

class Base;

class Interactive : public eng::Behaviour {
public:
    /// The fighter carrying the prop, or none.
    eng::Ref<eng::Entity> holder;

    /// Adds the entity to DataBase::CanInteractive.
    void Start() override;
    void Fields(eng::FieldTable& t) override;

    /// Whether a fighter carries `prop` now (it has an Interactive whose holder is set).
    static bool Carried(const eng::Entity& prop);

    /// The thrower lets go: holder := none, and the prop's ground line (its
    /// Base's Ground_y, if it has one) becomes the thrower's.
    void Release(const Base& thrower);
};
