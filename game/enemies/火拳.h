#pragma once
// The fire fist: a fighter-shaped projectile that flies along Direction at
// 20 units per second and, on the first frame that finds anyone within its
// reach (NormAttackRange, as the player's punches measure it), hits every
// one of them but its caster once, for 10. It is never in the fighter list,
// so nothing hits it. It goes with its spawn lifetime, or sooner when its
// animation calls 火拳结束.
//
// Scene fields: the fighter's, plus "self".

#include "engine/scene/Ref.h"
#include "game/fighters/Base.h"

namespace eng {
class Entity;
}

class 火拳 : public Base {
public:
    static constexpr float kSpeed = 20;   ///< world units per second
    static constexpr float kDamage = 10;
    static constexpr float kFxLife = 1;   ///< seconds the flames and blood of a hit last

    eng::Ref<eng::Entity> self;  ///< the caster, never hit; set by whoever spawns the fist

    /// The hit test; runs every frame until the fist has hit.
    void 火拳开始();
    /// Removes the fist.
    void 火拳结束();

    void Update() override;  ///< the base's landing test, the flight, then the hit test
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "火拳开始", "火拳结束"

    bool HasHit() const { return attack; }

private:
    bool attack = false;  ///< the fist has already hit
};
