#pragma once
// A parallax layer: while the fight runs and the player's x lies strictly
// between dicstance.x and dicstance.y, the layer moves the player's way at
// movespeed times the player's run speed, so it seems to lag behind the street.
//
// Scene fields: "movespeed", "dicstance".

#include "engine/core/Vec.h"
#include "engine/scene/Behaviour.h"

class BackGround : public eng::Behaviour {
public:
    float movespeed = 0.65f;     ///< fraction of the player's run speed
    eng::Vec2 dicstance{0, 0};   ///< x: player x above which it moves; y: player x below which it moves

    void FixedUpdate() override;
    void Fields(eng::FieldTable& t) override;
};
