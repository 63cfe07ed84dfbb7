#pragma once
// The brain of the small boss-like enemy. While the player is near and on
// foot, it faces the player and keeps 10 units to the player's right, at
// 7 units per second; whenever it is level with the player (within 0.3 in
// y) it plays "Attack1", whose throwing frame calls Attack: a fire fist from
// the entity's Skill. It attacks at most once every 0.6 s.

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Base;

class minimoss : public eng::Behaviour {
public:
    static constexpr float kSpeed = 7;                  ///< world units per second
    static constexpr eng::Vec3 kKeepOff{10, 0, 0};      ///< where it stands, from the player
    static constexpr float kLevel = 0.3f;               ///< |dy| below which it attacks, world units
    static constexpr float kAttackCd = 0.6f;            ///< seconds
    static constexpr float kArrived = 0.00001f;         ///< no move this close to its spot

    /// The fire fist, called by "Attack1".
    void Attack();

    void Start() override;
    void FixedUpdate() override;
    void Messages(eng::MessageTable& t) override;  ///< "Attack"

    eng::Routine AttackCd();

private:
    eng::Ref<Base> fighter_;
};
