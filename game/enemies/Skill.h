#pragma once
// The skill caster on a fighter (the player, the small boss-like enemy):
// the fire fist, which flies from the caster and hits once, and the
// imprisoning seal, which seals the fighters around the player.

#include "engine/core/Vec.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class Entity;
}

class Skill : public eng::Behaviour {
public:
    static constexpr float kFxLife = 1;  ///< seconds the fist and its ring last
    static constexpr eng::Vec3 kRingOffset{0, -0.95f, 0.001f};  ///< the ring at the caster's feet
    static constexpr const char* kFireSound = "喷火音效";
    static constexpr const char* kSealSound = "释放魔法火焰术2";

    /// Casts a fire fist along the caster's Direction, or along its facing
    /// where the Direction is zero (an attack has just stopped it).
    void Fir();
    /// Casts the seal at the player's position, whatever `aim` holds, sparing `self`.
    void Imprison(eng::Vec3 aim, eng::Entity* self);

    void Messages(eng::MessageTable& t) override;  ///< "Fir"
};
