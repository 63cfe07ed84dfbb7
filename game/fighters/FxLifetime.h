#pragma once
// An effect that removes itself: its own entity (and its children) goes
// `seconds` after it starts. Only its own: an effect instantiated as a
// child of a fighter, like the shield flash "盾", never takes the fighter
// with it.
//
// Scene fields: "seconds".

#include "engine/scene/Behaviour.h"

class FxLifetime : public eng::Behaviour {
public:
    float seconds = 0.3f;  ///< game time from start to removal

    void Start() override;
    void Fields(eng::FieldTable& t) override;
};
