#pragma once
// A shadow drawn only where there is ground to fall on: above the road's far
// edge it would lie on the buildings (a fighter flying in from the sky), so
// it hides there. Put on the shadow's own entity, under its fighter.
//
// Scene fields: top (world units, the highest y the road reaches).

#include "engine/scene/Behaviour.h"

class GroundShadow : public eng::Behaviour {
public:
    float top = -7.2f;  ///< the road's far edge: no ground above it

    void LateUpdate() override;
    void Fields(eng::FieldTable& t) override;
};
