#pragma once
// The spinning enemy: a seated fighter carried round in a circle by its
// parent (the axle), which it turns at 300 degrees per second while it is
// alive and unsealed. Every 0.1 s, once the stage has begun, it hurts the
// player on contact (closer than 2 units) and stays invulnerable until the
// player has unlocked the fire attack (skill 1).

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Base;

class RotateManBrain : public eng::Behaviour {
public:
    static constexpr float kTurnRate = 300;      ///< degrees per second, about the axle's z
    static constexpr float kContactRange = 2;    ///< straight-line world units
    static constexpr float kContactDamage = 10;
    static constexpr float kTick = 0.1f;         ///< seconds between contact tests
    static constexpr int kFireSkill = 1;         ///< the player's SKill entry that makes it vulnerable
    static constexpr const char* kHitSound = "14_sound_HardPunch3.wav";

    void Start() override;
    void FixedUpdate() override;

    eng::Routine attack();

private:
    eng::Ref<Base> fighter_;
};
