#pragma once
// An area attack hook that animations may name; it does nothing.

#include "engine/scene/Behaviour.h"

class AttackWay : public eng::Behaviour {
public:
    /// Does nothing.
    void AoeAttack(float range);

    void Messages(eng::MessageTable& t) override;  ///< "AoeAttack"
};
