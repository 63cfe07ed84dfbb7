#pragma once
// The enemy health bar, on the "NormalBar" slider: it names the fighter it
// shows (its "Caption" child) and shows that fighter's health every frame,
// so the bar does not drop to empty when another fighter starts or when it
// moves to a new target. The target is the last fighter whose health was
// written (the player aside).
//
// Scene field: "names", entries "prefix:SHOWN NAME" matched against the
// start of the fighter's entity name, first match wins; others show "ENEMY".

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}
class Base;

class EnemyBar : public eng::Behaviour {
public:
    std::vector<std::string> names;

    /// Makes `fighter` the bar's target.
    static void Track(Base& fighter);
    /// The name shown for an entity name.
    std::string ShownName(const std::string& entityName) const;

    void LateUpdate() override;
    void Fields(eng::FieldTable& t) override;

private:
    static inline eng::Ref<eng::Entity> target_;
};
