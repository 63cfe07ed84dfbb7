// No ordinary enemy is ever left stopped: after a long random barrage of
// hits (light, heavy, juggles in the air, hits while landing, killing hits)
// every enemy still alive walks again, and every dead one is gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/game/fighters/EnemyWorld.h"

namespace {

class EnemySoundnessTest : public test::EnemyWorld, public ::testing::WithParamInterface<uint64_t> {
protected:
    EnemySoundnessTest() : EnemyWorld(GetParam()) {}

    bool Wandering(EnemyBase* e) {
        const std::string state = State(e);
        return !e->isstop && !e->GetHurt && !e->Sky() && Anim(e).GetBool("walk") &&
               (state == "walk" || state == "idle");
    }
};

TEST_P(EnemySoundnessTest, RandomBarrageNeverSoftLocks) {
    BuildStreet();
    eng::Random rng(GetParam() * 7919 + 3);

    // Tough ones that only ever get hurt, and weak ones the barrage kills.
    std::vector<eng::Ref<EnemyBase>> enemies;
    for (int i = 0; i < 6; ++i) {
        const float health = i < 3 ? 1e6f : static_cast<float>(rng.Range(20, 60));
        enemies.push_back(SpawnEnemy({rng.Range(-6.0f, 6.0f), rng.Range(-3.0f, 3.0f), 0}, health));
    }
    eng::Entity* left = MakeAttacker("Thug", {-20, 0, 0}, 1);
    eng::Entity* right = MakeAttacker("Thug2", {20, 0, 0}, -1);
    eng::Entity* player = MakeAttacker("Player", {0, 0, 0}, 1);
    const std::vector<eng::Entity*> attackers = {left, right, player, nullptr};

    int hits = 0, heavy = 0, airborneHits = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        for (auto& r : enemies)
            if (EnemyBase* e = r.Get()) e->BrainBegin = true;  // the player is always near
        if (rng.Range(0, 5) == 0) {
            EnemyBase* target = enemies[static_cast<size_t>(rng.Range(0, static_cast<int>(enemies.size())))].Get();
            // Attacks reach an airborne fighter only up to their range above its
            // ground line (the player's reach is 4.5).
            if (target && target->entity().ActiveSelf() && Pos(target).y - target->Ground_y <= 4.5f) {
                // Mostly light hits, sometimes a launcher, now and then a hard one.
                const int roll = rng.Range(0, 10);
                const float damage = roll < 6 ? static_cast<float>(rng.Range(1, 9)) : roll < 9 ? 9.0f : 12.0f;
                if (damage >= 9) ++heavy;
                if (target->Sky()) ++airborneHits;
                target->GetAttack(damage, attackers[static_cast<size_t>(rng.Range(0, 4))]);
                ++hits;
            }
        }
        Frames(1);
    }
    ASSERT_GT(hits, 300);
    ASSERT_GT(heavy, 50);
    ASSERT_GT(airborneHits, 20);

    // Left alone, every enemy settles within a few seconds.
    for (int frame = 0; frame < 360; ++frame) {
        for (auto& r : enemies)
            if (EnemyBase* e = r.Get()) e->BrainBegin = true;
        Frames(1);
    }
    int alive = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        EnemyBase* e = enemies[i].Get();
        if (!e || !e->entity().ActiveSelf()) {
            if (e) {
                EXPECT_LE(e->health, 0) << "enemy " << i << " vanished alive";
            }
            continue;
        }
        ++alive;
        EXPECT_GT(e->health, 0) << "enemy " << i << " is dead but still about";
        EXPECT_TRUE(Wandering(e)) << "enemy " << i << " state " << State(e) << " isstop " << e->isstop
                                  << " sky " << e->Sky() << " count " << e->Continuitygetattack();
        EXPECT_TRUE(InAllEnemy(e)) << "enemy " << i;
        EXPECT_FALSE(e->God) << "enemy " << i;
    }
    EXPECT_GE(alive, 3);

    // Still walking: a moving enemy moves.
    for (auto& r : enemies) {
        EnemyBase* e = r.Get();
        if (!e || !e->entity().ActiveSelf() || (e->Direction.x == 0 && e->Direction.y == 0)) continue;
        const eng::Vec3 before = Pos(e);
        Frames(10);
        EXPECT_NE(Pos(e), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EnemySoundnessTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
