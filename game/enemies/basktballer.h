#pragma once
// A ball-game player of the street court, beside its fighter (Base). When a
// lob at the player comes down, the ball picks one of them to slam it: a
// shock wave where it stood, a teleport onto the ball, a dive 7 units down
// with the ball, and a second shock wave at the landing. It is held
// (isstop) for the whole slam, which then frees the ball for the next pass.

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}

class basktballer : public eng::Behaviour {
public:
    static constexpr float kFxLife = 1;          ///< seconds the "八卦" and "传送" effects last
    static constexpr float kDrop = 7;            ///< how far the slam goes down, world units
    static constexpr float kBallDrop = 0.2f;     ///< seconds
    static constexpr float kDive = 0.1f;         ///< seconds
    static constexpr float kImpactDelay = 0.05f; ///< seconds from the landing to the second wave
    static constexpr float kRecover = 0.5f;      ///< seconds from the second wave to the end
    static constexpr eng::Vec3 kImpactOffset{0, -1, 0.7f};  ///< second wave, from the landing point
    static constexpr const char* kCastSound = "释放魔法火焰术2";
    static constexpr const char* kTeleportSound = "传送";
    static constexpr const char* kImpactSound = "爆炸碎石";

    /// Starts the slam of the ball `bask`.
    void Attack(eng::Entity* bask);

    /// Checks the set-up: a fighter beside it, and the slam's effects in the catalogue.
    void Start() override;

    eng::Routine beginattack(eng::Ref<eng::Entity> bask);
};
