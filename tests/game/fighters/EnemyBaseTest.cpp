// The ordinary enemy's fighter on a small street: how it takes hits, how it
// is launched and lands, the kill reward, and the clips that bring it back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Body2D.h"
#include "engine/tween/TweenSystem.h"
#include "game/fighters/EnemyBase.h"
#include "game/player/Player.h"
#include "tests/game/fighters/EnemyWorld.h"

namespace {

class EnemyBaseTest : public test::EnemyWorld {
protected:
    void SetUp() override {
        BuildStreet();
        enemy = SpawnEnemy({0, 0, 0});
        attacker = MakeAttacker("Thug", {-2, 0, 0}, 1);
        Frames(1);  // the enemy starts
    }

    EnemyBase* enemy = nullptr;
    eng::Entity* attacker = nullptr;
};

TEST_F(EnemyBaseTest, StartJoinsTheFighterList) {
    EXPECT_TRUE(InAllEnemy(enemy));
    EXPECT_FLOAT_EQ(enemy->MaxHealth, 30);
}

TEST_F(EnemyBaseTest, InvulnerableHitShowsShieldOnly) {
    enemy->God = true;
    enemy->GetAttack(50, attacker);

    EXPECT_FLOAT_EQ(enemy->health, 30);
    EXPECT_EQ(Plays(kHit), 1);
    EXPECT_EQ(CountNamed("血渍"), 0);
    EXPECT_FALSE(enemy->isstop);
    EXPECT_EQ(State(enemy), "idle");
    ASSERT_EQ(enemy->transform().ChildCount(), 3);
    eng::Entity* shield = enemy->transform().Child(2);
    EXPECT_EQ(shield->Name(), "盾");
    EXPECT_EQ(shield->transform().LocalPosition(), (eng::Vec3{0, 0, -0.4f}));
}

TEST_F(EnemyBaseTest, ShieldFlashRemovesItselfButNotTheFighter) {
    enemy->God = true;
    enemy->GetAttack(50, attacker);
    Seconds(1);
    EXPECT_EQ(CountNamed("盾"), 0);
    EXPECT_EQ(enemy->transform().ChildCount(), 2);
    EXPECT_TRUE(enemy->entity().ActiveInHierarchy());
    EXPECT_FALSE(enemy->entity().IsDestroying());
}

TEST_F(EnemyBaseTest, LightHitPlaysHurtTurnsAndSlidesAway) {
    enemy->GetAttack(8.9f, attacker);

    EXPECT_NEAR(enemy->health, 21.1f, 1e-5);
    EXPECT_EQ(State(enemy), "gethurt1");
    EXPECT_EQ(enemy->Continuitygetattack(), 2);
    EXPECT_TRUE(enemy->isstop);
    EXPECT_TRUE(enemy->GetHurt);
    EXPECT_TRUE(enemy->abilitybreak);
    EXPECT_EQ(enemy->FaceDirection, (eng::Vec3{-1, 0, 0}));  // faces the attacker
    EXPECT_EQ(Plays(kHit), 1);
    eng::Entity* blood = FindNamed("血渍");
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->transform().Position(), Pos(enemy) + eng::Vec3(0, 0, -1));

    Seconds(0.4);
    // Away from the attacker, who stands to the left.
    EXPECT_NEAR(Pos(enemy).x, 0.4f, 1e-4);
}

TEST_F(EnemyBaseTest, HitsInQuickSuccessionCountUpThroughTheHurtClips) {
    const std::vector<std::string> states = {"gethurt1", "gethurt2", "gethurt3"};
    for (size_t i = 0; i < states.size(); ++i) {
        enemy->GetAttack(1, attacker);
        Frames(3);
        EXPECT_EQ(State(enemy), states[i]);
        EXPECT_EQ(enemy->Continuitygetattack(), static_cast<int>(i) + 2);
    }
    // There is no fourth hurt clip: the animation stays, the count holds.
    enemy->GetAttack(1, attacker);
    EXPECT_EQ(State(enemy), "gethurt3");
    EXPECT_EQ(enemy->Continuitygetattack(), 4);
}

TEST_F(EnemyBaseTest, HitWithoutAttackerKeepsFacing) {
    enemy->FaceDirection = {1, 0, 0};
    enemy->GetAttack(2, nullptr);
    EXPECT_EQ(enemy->FaceDirection, (eng::Vec3{1, 0, 0}));
    Seconds(0.4);
    EXPECT_NEAR(Pos(enemy).x, -0.4f, 1e-4);
}

TEST_F(EnemyBaseTest, HeavyHitLaunchesWithoutKnockBack) {
    enemy->GetAttack(9, attacker);
    EXPECT_EQ(State(enemy), "hurtfly");
    EXPECT_EQ(world.Tweens().Count(), 0u);

    Frames(2);  // before the clip's launch event
    EXPECT_FALSE(enemy->Sky());
    EXPECT_EQ(Pos(enemy).x, 0);

    Frames(3);
    EXPECT_TRUE(enemy->Sky());
    eng::Body2D* body = enemy->entity().Get<eng::Body2D>();
    ASSERT_NE(body, nullptr);
    // Facing the attacker (left), it flies right and up.
    EXPECT_GT(body->Velocity().x, 0);
    EXPECT_GT(body->Velocity().y, 0);
}

TEST_F(EnemyBaseTest, HitInFlightRestartsFlightWithoutKnockBack) {
    enemy->GetAttack(9, attacker);
    Frames(6);
    ASSERT_TRUE(enemy->Sky());
    Frames(6);
    enemy->GetAttack(2, attacker);
    EXPECT_EQ(State(enemy), "hurtfly");
    EXPECT_EQ(Anim(enemy).StateTime(), 0);
    EXPECT_EQ(world.Tweens().Count(), 0u);

    Frames(4);  // the restarted clip launches again, from the air
    EXPECT_FLOAT_EQ(enemy->skytime, 21);
}

TEST_F(EnemyBaseTest, ImmuneHitCostsHealthOnly) {
    enemy->ImmuneGetattack = true;
    enemy->GetAttack(5, attacker);
    enemy->GetAttack(9, attacker);
    EXPECT_FLOAT_EQ(enemy->health, 16);
    EXPECT_EQ(State(enemy), "idle");
    EXPECT_EQ(enemy->Continuitygetattack(), 1);
    EXPECT_EQ(world.Tweens().Count(), 0u);
    Frames(10);
    EXPECT_FALSE(enemy->Sky());
}

// Each launch zeroes the velocity and adds (-(skytime + 300) * facing,
// 2 * (skytime + 300)) for one fixed step; skytime climbs by 20 while the
// enemy is still in the air and is held at 100 past it.
TEST_F(EnemyBaseTest, LaunchesInTheAirFollowTheSkytimeSeries) {
    const float expected[] = {1, 21, 41, 61, 81, 101, 100, 100};
    const float dt = eng::GameTime::kFixedDelta;
    const float gravity = 3 * 9.81f;
    for (float skytime : expected) {
        enemy->HurtFly();
        EXPECT_FLOAT_EQ(enemy->skytime, skytime);
        OneFixedStep();
        const eng::Vec2 v = enemy->entity().Get<eng::Body2D>()->Velocity();
        const float f = skytime + 300;
        EXPECT_NEAR(v.x, -f * dt, 1e-3) << "skytime " << skytime;
        EXPECT_NEAR(v.y, 2 * f * dt - gravity * dt, 1e-3) << "skytime " << skytime;
    }
}

TEST_F(EnemyBaseTest, FirstLaunchForceIs301By602AgainstTheFacing) {
    enemy->FaceDirection = {-1, 0, 0};
    enemy->HurtFly();
    OneFixedStep();
    const eng::Vec2 v = enemy->entity().Get<eng::Body2D>()->Velocity();
    EXPECT_NEAR(v.x, 301 * 0.02f, 1e-3);
    EXPECT_NEAR(v.y + 3 * 9.81f * 0.02f, 602 * 0.02f, 1e-3);
}

TEST_F(EnemyBaseTest, LaunchComesBackToItsGroundLine) {
    enemy->GetAttack(9, attacker);
    Seconds(0.3);
    ASSERT_TRUE(enemy->Sky());
    Seconds(2);
    EXPECT_FALSE(enemy->Sky());
    EXPECT_FLOAT_EQ(enemy->skytime, 1);
    EXPECT_FLOAT_EQ(Pos(enemy).y, 0);
    EXPECT_EQ(CountNamed("3DSoundFx"), 1);
}

struct LandingCase {
    const char* name;
    float health;
    const char* state;
};

class EnemyLandingTest : public EnemyBaseTest, public ::testing::WithParamInterface<LandingCase> {};

// Landing at exactly 0 dies too: such an enemy has left the fighter list and
// turned God, so getting up would leave it wandering unhittable for ever.
TEST_P(EnemyLandingTest, LandingPlaysFallgroundOrDie) {
    enemy->transform().SetPosition({0, 2, 0});
    Frames(1);
    enemy->health = GetParam().health;
    enemy->Sky(true);
    EXPECT_FLOAT_EQ(Pos(enemy).y, 2.01f);
    Seconds(0.2);
    EXPECT_FALSE(enemy->Sky());
    EXPECT_FLOAT_EQ(Pos(enemy).y, 2);
    EXPECT_EQ(State(enemy), GetParam().state);
    EXPECT_EQ(CountNamed("3DSoundFx"), 1);
}

INSTANTIATE_TEST_SUITE_P(Health, EnemyLandingTest,
                         ::testing::Values(LandingCase{"Alive", 5, "fallground"}, LandingCase{"AtZero", 0, "Die"},
                                           LandingCase{"BelowZero", -1, "Die"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyBaseTest, WithoutAnimatorLandingBelowZeroDiesAtOnce) {
    eng::Entity* e = Make("Crate", {3, 1, 0});
    auto* bare = e->Add<EnemyBase>();
    bare->health = 10;
    Frames(1);
    bare->GetAttack(12, attacker);  // no animator: knocked back, not launched
    EXPECT_FALSE(bare->Sky());
    EXPECT_EQ(world.Tweens().Count(), 1u);
    bare->Sky(true);
    Seconds(0.5);
    EXPECT_FALSE(e->ActiveSelf());
}

TEST_F(EnemyBaseTest, StartBrainWaitsForTheHitCount) {
    enemy->GetAttack(3, attacker);
    enemy->StartBrain();
    EXPECT_TRUE(enemy->isstop);
    EXPECT_EQ(State(enemy), "gethurt1");

    Anim(enemy).SetSpeed(0);  // hold the clip, so only the count decides
    Seconds(1);
    ASSERT_EQ(enemy->Continuitygetattack(), 1);
    enemy->StartBrain();
    EXPECT_FALSE(enemy->isstop);
    EXPECT_FALSE(enemy->GetHurt);
    EXPECT_EQ(State(enemy), "idle");
    EXPECT_TRUE(Anim(enemy).GetBool("idle"));
}

// The clips alone bring it back: the hurt clip ends before the hit count
// has recovered, and "recover" retries until StartBrain takes.
TEST_F(EnemyBaseTest, ClipsRecoverFromAHitAndFromALaunch) {
    enemy->GetAttack(3, attacker);
    Seconds(0.5);
    EXPECT_TRUE(enemy->isstop);
    EXPECT_EQ(State(enemy), "recover");
    Seconds(1);
    EXPECT_FALSE(enemy->isstop);
    EXPECT_FALSE(enemy->GetHurt);

    enemy->GetAttack(10, attacker);
    Seconds(3);
    EXPECT_FALSE(enemy->Sky());
    EXPECT_FALSE(enemy->isstop);
    EXPECT_FALSE(enemy->GetHurt);
}

struct KillCase {
    const char* attacker;  // "" for a hit without attacker
    int maxHealth;
    float power;
};

class EnemyKillTest : public EnemyBaseTest, public ::testing::WithParamInterface<KillCase> {};

// The reward goes only to the entity named exactly "Player", and lands in
// the setting store.
TEST_P(EnemyKillTest, KillingHitPlaysDieAndRewardsOnlyThePlayer) {
    const KillCase& c = GetParam();
    eng::Entity* by = *c.attacker ? MakeAttacker(c.attacker, {-2, 0, 0}) : nullptr;
    enemy->health = 10;
    enemy->GetAttack(10, by);

    EXPECT_FLOAT_EQ(enemy->health, 0);
    EXPECT_EQ(State(enemy), "Die");
    EXPECT_TRUE(enemy->God);
    EXPECT_FALSE(InAllEnemy(enemy));
    EXPECT_EQ(world.Settings().GetInt("MaxHealth", 200), c.maxHealth);
    EXPECT_FLOAT_EQ(world.Settings().GetFloat("PlayerPower", 1), c.power);

    // The clip ends with Die: out of sight at once, gone 3 s later.
    Seconds(1.1);
    EXPECT_FALSE(enemy->entity().ActiveSelf());
    eng::Ref<eng::Entity> gone = &enemy->entity();
    Seconds(3.1);
    EXPECT_EQ(gone, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Attacker, EnemyKillTest,
                         ::testing::Values(KillCase{"Player", 220, 1.1f}, KillCase{"Player2", 200, 1},
                                           KillCase{"", 200, 1}),
                         [](const auto& info) {
                             return *info.param.attacker ? std::string(info.param.attacker) : std::string("None");
                         });

TEST_F(EnemyBaseTest, TenKillsByThePlayerRaiseTheStoredValues) {
    eng::Entity* player = MakeAttacker("Player", {-2, 0, 0});
    std::vector<EnemyBase*> victims;
    for (int i = 0; i < 10; ++i) victims.push_back(SpawnEnemy({static_cast<float>(i), 0, 0}, 5));
    Frames(1);
    for (EnemyBase* v : victims) v->GetAttack(5, player);
    EXPECT_EQ(world.Settings().GetInt("MaxHealth", 200), 400);
    EXPECT_NEAR(world.Settings().GetFloat("PlayerPower", 1), 2, 1e-5);
    EXPECT_FLOAT_EQ(Player::instance->MaxHealth, 400);
}

TEST_F(EnemyBaseTest, DeadEnemyTakesNoMoreHealth) {
    enemy->health = 4;
    enemy->GetAttack(6, attacker);
    ASSERT_FLOAT_EQ(enemy->health, -2);
    enemy->GetAttack(6, attacker);
    EXPECT_FLOAT_EQ(enemy->health, -2);
    EXPECT_EQ(State(enemy), "Die");
}

}  // namespace
