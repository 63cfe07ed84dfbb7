#pragma once
// The ordinary street enemy's fighter: how it takes a hit (shield, blood,
// numbered hurt states, knock-back, launch, death and the kill reward) and
// how it lands. It holds no attack. Its clips call StartBrain, HurtFly and
// Die by name: hurt and landing clips end with StartBrain (retried until the
// hit count lets it take), "hurtfly" calls HurtFly, "Die" calls Die.

#include "game/fighters/Base.h"

class EnemyBase : public Base {
public:
    // Kill reward to the player, kept in the setting store.
    static constexpr int kRewardMaxHealth = 20;
    static constexpr float kRewardPower = 0.1f;


    // Fighter hooks
    void GetAttack(float damage, eng::Entity* attacker) override;
    /// Landing: the thud, then "fallground", or "Die" at 0 health or below.
    void Falldown() override;
    /// Joins the fighter list.
    void MyStart() override;

    /// Its clips call Base's StartBrain (walks again), HurtFly and Die.
    void Messages(eng::MessageTable& t) override { ListEnemyClipCalls(t); }

private:
    void RewardPlayer();
};
