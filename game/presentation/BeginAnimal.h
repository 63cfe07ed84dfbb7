#pragma once
// The stage intro's director. It sits on a child of the intro rig and, once
// the car has rolled in (4 s), thuds and punches, sends the "flycar" off to
// the right, creates the player from the catalogue at Spawnpos (named exactly
// "Player"), plays its getting-out clip over a puff of smoke and removes the
// rig: 4.4 s after it starts.
//
// Scene fields: "Spawnpos" (an entity path).

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}

class BeginAnimal : public eng::Behaviour {
public:
    static constexpr float kArrival = 4;         ///< seconds from start to the thud
    static constexpr float kPunchPause = 0.4f;   ///< seconds from the thud to the player
    static constexpr float kFlyDistance = 70;    ///< the flying car goes this far right, world units
    static constexpr float kFlyTime = 4;
    static constexpr float kSmokeDrop = 1;       ///< the smoke sits this far below the player
    static constexpr float kSmokeLife = 2;

    eng::Ref<eng::Entity> Spawnpos;  ///< where the player is created

    void Start() override;
    void Fields(eng::FieldTable& t) override;

    eng::Routine 动画();
};
