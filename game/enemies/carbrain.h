#pragma once
// The dashing motorbike's brain, beside its fighter. Every 2 to 3 s, while
// the stage runs and the player is strictly between x 241.17 and 424.3, the
// bike reappears 8 units to one side of the player out of a teleport flash,
// backs 3 units into it, and dashes across at 60 units per second; a dash
// that passes within 1 unit of the player hits it once for 10. When its
// health is gone it explodes; the last bike of the stage (the registry's
// flymotor) summons the player's sword where it blew up.
//
// The root sprite's "_Fade" is the bike's teleport glow: set to 1 as it
// reappears and faded to 0 as it backs out of the flash.
//
// Needs a fighter (Base or a subclass) on its entity: a set-up error otherwise.
// Scene fields: "stop".

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

class Base;

class carbrain : public eng::Behaviour {
public:
    static constexpr float kLeft = 241.17f;    ///< the player's x must be above this
    static constexpr float kRight = 424.3f;    ///< and below this
    static constexpr float kCycle = 2.5f;      ///< seconds between reappearances, give or take kJitter
    static constexpr float kJitter = 0.5f;
    static constexpr float kSide = 8;          ///< world units beside the player it reappears
    static constexpr float kFxSide = 5;        ///< the flash, this far out from the bike
    static constexpr float kBackUp = 3;        ///< world units it backs into the flash
    static constexpr float kSpeed = 60;        ///< dash, world units per second
    static constexpr float kHitRange = 1;      ///< world units, in space
    static constexpr float kDamage = 10;
    static constexpr float kSoundVolume = 0.2f;

    bool stop = false;  ///< hold still (while reappearing)

    void Start() override;  ///< throws std::runtime_error without a fighter; runs 撞玩家
    void FixedUpdate() override;
    void Fields(eng::FieldTable& t) override;

    eng::Routine 撞玩家();

private:
    void Explode(Base& fighter);

    bool attack = false;  ///< this dash has already hit the player
    bool isdie = false;   ///< the death has been handled
    eng::Ref<Base> fighter_;
};
