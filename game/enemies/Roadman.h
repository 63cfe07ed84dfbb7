#pragma once
// A road man: a seated enemy that bobs up and down on its seat (1 unit each
// way, 0.03 per fixed step), pulses an aura every 3.1 s that deals 10 to a
// player standing less than 2 units away, and hits back for 3 at whoever
// hits it. At 0 health it plays "hurtfly", whose event calls HurtFly; when
// it lands it dies. While its spawner's road men all stand, cars crash
// into them.
//
// Animator states: "sit2", "hurtfly".

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "game/fighters/Base.h"

class Roadman : public Base {
public:
    static constexpr float kBob = 0.03f;        ///< world units per fixed step
    static constexpr float kBobLimit = 1;       ///< turns back past this offset from the seat
    static constexpr float kAuraDelay = 0.1f;   ///< seconds from the aura to its hit
    static constexpr float kAuraPause = 3;      ///< seconds after the hit before the next aura
    static constexpr float kAuraRange = 2;      ///< world units, in space
    static constexpr float kAuraDamage = 10;
    static constexpr float kHitBack = 3;        ///< damage dealt to every attacker
    static constexpr float kAuraDepth = -0.1f;  ///< the aura sits this much nearer than the man

    // Fighter hooks
    void GetAttack(float damage, eng::Entity* attacker) override;
    /// Landing: the thud, then Die.
    void Falldown() override;
    void MyFixedUpdate() override;
    /// Joins the fighter list, sits, notes the seat and starts 释放.
    void MyStart() override;

    /// Launches into the air, away from the way it faces (called by "hurtfly").
    void HurtFly();

    void Messages(eng::MessageTable& t) override;  ///< "HurtFly", "Die"

    eng::Routine 释放();

private:
    eng::Vec3 skypos{0, 0, 0};  ///< the seat
    float t = 0;                ///< offset from the seat
    int addnum = 1;             ///< bobbing direction

    /// Down and out: no more sitting, bobbing or aura hits.
    bool Beaten() const { return health <= 0; }
};
