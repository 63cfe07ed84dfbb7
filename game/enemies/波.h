#pragma once
// A one-shot shock wave: Boom hurts every fighter within attackrange that
// is neither the shooter nor shares its tag, then removes the wave 1 s later.
// The caller sets shooter first. Hits carry no attacker.
//
// Scene fields: "shooter", "attackrange", "damage".

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}

class 波 : public eng::Behaviour {
public:
    static constexpr float kLife = 1;  ///< seconds from Boom to removal

    eng::Ref<eng::Entity> shooter;  ///< spared, with every fighter of its tag
    float attackrange = 6;          ///< straight-line world units
    float damage = 20;

    void Boom();

    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "Boom"
};
