#pragma once
// The explosive prop: a fighter that can be hit, carried and thrown. Every
// landing costs it 4 health; the landing after its health has run out sets
// it off: it logs "死了", dies as a fighter, bangs, shows "爆炸" and hurts
// everything within 6 units for 20, then goes at once. Hits alone (the
// base's) lower its health but never set it off.

#include "game/fighters/Base.h"

class 爆炸物件 : public Base {
public:
    static constexpr float kFallDamage = 4;
    static constexpr float kBlastRange = 6;   ///< straight-line world units
    static constexpr float kBlastDamage = 20;
    static constexpr float kBlastFxLife = 10; ///< seconds; the effect may end itself sooner
    static constexpr const char* kBlastSound = "30_sound_explosion6";

    void Die() override;
    /// Each landing: 4 off its own health, and the blast once it is spent.
    void Falldown() override;
    /// Joins the fighter list.
    void MyStart() override;
};
