#pragma once
// The final enemy's fighter: how it takes a hit and how it lands. It shares
// the ordinary enemy's hit reaction, with three differences that make the
// fight: the third hit of a quick series makes it dodge (BossBrain::闪避),
// the killing hit blows it up at once (skill unlocked, explosion, entity
// gone), and it never falls back on Base::Die. Its moves belong to BossBrain
// on the same entity, which reads and writes the flags of this fighter.
//
// The camera's reveal instantiates it from the catalogue entry "Boss", sets
// isstop, plays "fly", activates and fades in child 0 and clears isstop 4 s
// later; nothing more is needed from here for that hand-over.
//
// Its clips call StartBrain and HurtFly by name: hurt and landing clips end
// with StartBrain (retried until the hit count lets it take), "hurtfly"
// calls HurtFly.

#include "game/fighters/Base.h"

class Boss : public Base {
public:
    // Figures of a hit
    static constexpr int kDodgeCount = 2;          ///< a hit count above this dodges

    static constexpr const char* kDeathSound = "爆炸碎石";

    // Fighter hooks
    /// Dodge on the third hit, shield while God, else damage, blood, the
    /// numbered hurt state, launch on a heavy hit or a small push; the
    /// killing hit blows the boss up.
    void GetAttack(float damage, eng::Entity* attacker) override;
    /// Landing: the thud where it lands, then "fallground", or "Die" below 0 health.
    void Falldown() override;
    /// Joins the fighter list.
    void MyStart() override;

    /// Its clips call Base's StartBrain (back to the tactics) and HurtFly.
    void Messages(eng::MessageTable& t) override { ListEnemyClipCalls(t); }

private:
    /// The death: "Die", the skill slot, out of every list, the blast, gone.
    void Explode();
};
