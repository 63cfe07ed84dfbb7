// The boss's body: how it takes hits (shield, the dodge on the third hit of
// a series, hurt states, launch, push, immunity), how it blows up, lands,
// launches and goes back to its tactics.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Body2D.h"
#include "tests/game/enemies/BossWorld.h"

namespace {

class BossTest : public test::BossWorld {
protected:
    // The stand-in player left of the split line, the boss right of it, both
    // on the same ground line; the tactics held so only the body acts.
    void SetUp() override {
        BuildArena();
        player = MakeStandIn({510, -11, -5.5f});
        player->SKill.assign(13, 0);
        boss = SpawnBoss({530, -11, -5.5f});
        HoldDraw(boss);  // before its first step, or the draw may start something
        attacker = MakeAttacker("Thug", {528, -11, -5.5f}, 1);
        Frames(1);
    }

    test::StandInPlayer* player = nullptr;
    Boss* boss = nullptr;
    eng::Entity* attacker = nullptr;
};

TEST_F(BossTest, StartsWithItsHealthAsMaximumAndJoinsTheFighters) {
    EXPECT_EQ(boss->MaxHealth, 300);
    EXPECT_TRUE(InAllEnemy(boss));
    EXPECT_EQ(State(boss), "idle");
    // The reveal shows child 0 and the ultimate's sword stands at child 1.
    ASSERT_GE(boss->transform().ChildCount(), 2);
    EXPECT_FALSE(boss->transform().Child(0)->ActiveSelf());
    EXPECT_NE(boss->transform().Child(0)->Get<eng::Sprite>(), nullptr);
}

TEST_F(BossTest, HitWhileGodShowsTheShieldAndChangesNothing) {
    boss->God = true;
    boss->GetAttack(5, attacker);
    EXPECT_EQ(boss->health, 300);
    EXPECT_EQ(boss->Continuitygetattack(), 1);
    EXPECT_FALSE(boss->isstop);
    EXPECT_FALSE(boss->GetHurt);
    EXPECT_FALSE(boss->abilitybreak);
    EXPECT_EQ(Plays(kHit), 1);
    eng::Entity* shield = FindNamed("盾");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->transform().Parent(), &boss->entity());
    EXPECT_EQ(shield->transform().LocalPosition(), (eng::Vec3{0, 0, -0.4f}));
    EXPECT_EQ(State(boss), "idle");
}

TEST_F(BossTest, ThirdHitOfASeriesDodgesAndIsBlocked) {
    boss->GetAttack(3, attacker);
    EXPECT_EQ(State(boss), "gethurt1");
    Frames(5);
    boss->GetAttack(3, attacker);
    EXPECT_EQ(State(boss), "gethurt2");
    EXPECT_EQ(boss->Continuitygetattack(), 3);
    Frames(5);
    boss->GetAttack(3, attacker);
    EXPECT_TRUE(Brain(boss).正在闪避);
    EXPECT_TRUE(Brain(boss).Ability());
    EXPECT_TRUE(boss->God);
    EXPECT_TRUE(boss->IsAttack);
    EXPECT_FALSE(boss->isstop);  // the dodge frees it
    EXPECT_EQ(boss->health, 294);
    EXPECT_EQ(CountNamed("盾"), 1);
    EXPECT_EQ(Plays(kHit), 3);
}

TEST_F(BossTest, LightHitHurtsBloodiesAndPushesHeavyHitLaunches) {
    struct Case {
        float damage;
        const char* state;
        float push;  // x moved, world units
    };
    for (const Case& c : {Case{8.9f, "gethurt1", 0.4f}, Case{9, "hurtfly", 0}}) {
        SCOPED_TRACE(c.damage);
        Boss* b = SpawnBoss({540, -11, -5.5f});
        HoldDraw(b);
        Frames(1);
        const float x0 = Pos(b).x;
        const int blood = CountNamed("血渍");
        b->GetAttack(c.damage, attacker);
        EXPECT_EQ(State(b), c.state);
        EXPECT_TRUE(b->isstop);
        EXPECT_TRUE(b->GetHurt);
        EXPECT_TRUE(b->abilitybreak);
        EXPECT_NEAR(b->health, 300 - c.damage, 1e-4);
        // Facing the thug, who faces right: the boss now faces left.
        EXPECT_EQ(b->FaceDirection.x, -1);
        EXPECT_EQ(CountNamed("血渍"), blood + 1);
        if (c.push > 0) {
            Seconds(0.4);
            EXPECT_NEAR(Pos(b).x, x0 + c.push, 1e-3);  // away from the side it faces
        } else {
            Seconds(0.1);
            EXPECT_TRUE(b->Sky());  // the clip's HurtFly launched it
        }
    }
}

TEST_F(BossTest, ImmuneBossTakesDamageWithoutReaction) {
    boss->ImmuneGetattack = true;
    const float x0 = Pos(boss).x;
    boss->GetAttack(12, attacker);
    boss->GetAttack(4, attacker);
    EXPECT_EQ(boss->health, 284);
    EXPECT_EQ(State(boss), "idle");
    Seconds(0.5);
    EXPECT_EQ(Pos(boss).x, x0);
    EXPECT_FALSE(boss->Sky());
}

TEST_F(BossTest, HitDuringHurtFlyRestartsIt) {
    boss->GetAttack(10, attacker);
    Seconds(0.3);
    ASSERT_TRUE(boss->Sky());
    ASSERT_EQ(State(boss), "hurtfly");
    ASSERT_GT(Anim(boss).StateTime(), 0.2f);
    boss->GetAttack(2, attacker);
    EXPECT_EQ(State(boss), "hurtfly");
    EXPECT_LT(Anim(boss).StateTime(), 0.01f);
}

TEST_F(BossTest, FacingFollowsOnlyAFighterThatIsNotItself) {
    eng::Entity* rock = Make("Rock", {531, -11, -5.5f});
    struct Case {
        const char* name;
        eng::Entity* attacker;
        float face;
    };
    boss->FaceDirection = {1, 0, 0};
    for (const Case& c : {Case{"itself", &boss->entity(), 1}, Case{"none", nullptr, 1}, Case{"no fighter", rock, 1},
                          Case{"fighter facing right", attacker, -1}}) {
        SCOPED_TRACE(c.name);
        boss->GetAttack(1, c.attacker);
        EXPECT_EQ(boss->FaceDirection.x, c.face);
        Seconds(1.5);  // let the series end, so no dodge
    }
}

TEST_F(BossTest, KillingHitBlowsTheBossUpAtOnce) {
    boss->health = 10;
    boss->haveskill = 7;
    eng::Ref<eng::Entity> ref(&boss->entity());
    const eng::Vec3 at = Pos(boss);
    boss->GetAttack(12, attacker);

    EXPECT_TRUE(DataBase::bossdie);
    EXPECT_FALSE(DataBase::Playerdie);
    EXPECT_EQ(player->SKill[7], 1);
    EXPECT_FALSE(InAllEnemy(boss));
    EXPECT_EQ(Plays("爆炸碎石"), 1);
    eng::Entity* blast = FindNamed("爆炸");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().Position(), at);
    EXPECT_FALSE(ref->ActiveSelf());  // nothing of it acts any more
    Frames(1);
    EXPECT_EQ(ref, nullptr);
    EXPECT_NE(FindNamed("爆炸"), nullptr);
    Seconds(2);
    EXPECT_EQ(FindNamed("爆炸"), nullptr);  // the blast removes itself
}

TEST_F(BossTest, KillDuringTheUltimateLeavesNoSwordBehind) {
    Call(boss, "大招");
    ASSERT_EQ(CountNamed("BossSword"), 1);
    Seconds(1);
    boss->health = 1;
    boss->GetAttack(5, attacker);
    Seconds(5);
    EXPECT_EQ(CountNamed("BossSword"), 0);
}

TEST_F(BossTest, LandingPlaysFallgroundAtZeroAndDieOnlyBelow) {
    struct Case {
        float health;
        const char* state;
    };
    for (const Case& c : {Case{5, "fallground"}, Case{0, "fallground"}, Case{-1, "Die"}}) {
        SCOPED_TRACE(c.health);
        boss->health = c.health;
        const int thuds = Plays(kHit);
        boss->Falldown();
        EXPECT_EQ(State(boss), c.state);
        EXPECT_EQ(Plays(kHit), thuds + 1);
        Anim(boss).Play("idle");
    }
}

TEST_F(BossTest, HurtFlyRaisesSkytimeOnlyWhileAirborne) {
    boss->FaceDirection = {1, 0, 0};
    boss->HurtFly();
    EXPECT_EQ(boss->skytime, 1);
    EXPECT_TRUE(boss->Sky());
    FixedSteps(1);
    // One fixed step of force (-(1 + 300), 2 * 301) on mass 1: up, and away from the side it faces.
    const eng::Vec2 v = boss->entity().Get<eng::Body2D>()->Velocity();
    EXPECT_NEAR(v.x, -301 * kDt, 1e-3);
    EXPECT_GT(v.y, 11);

    struct Case {
        float before, after;
    };
    for (const Case& c : {Case{1, 21}, Case{90, 110}, Case{110, 100}, Case{100, 100}}) {
        SCOPED_TRACE(c.before);
        boss->skytime = c.before;
        boss->HurtFly();
        EXPECT_EQ(boss->skytime, c.after);
    }
}

TEST_F(BossTest, StartBrainTakesOnlyOnceTheSeriesIsOver) {
    boss->GetAttack(3, attacker);
    ASSERT_TRUE(boss->isstop);
    boss->StartBrain();
    EXPECT_TRUE(boss->isstop);  // the counter is at 2
    // The clip's end and the recovery loop call it until it takes.
    int frames = 0;
    while (boss->isstop && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(boss->isstop);
    EXPECT_FALSE(boss->GetHurt);
    EXPECT_EQ(State(boss), "idle");
    EXPECT_TRUE(Anim(boss).GetBool("idle"));
    EXPECT_LT(frames, 70);  // the counter's half second, counted in frames
}

TEST_F(BossTest, HitWithNoReactionOfItsOwnStillLetsTheBossGo) {
    // A reactionless hit leaves "idle" playing; its calls free the boss.
    boss->ImmuneGetattack = true;
    boss->GetAttack(3, attacker);
    ASSERT_TRUE(boss->isstop);
    Seconds(1.5);
    EXPECT_FALSE(boss->isstop);
}

TEST_F(BossTest, UltimateGoingIdleOverAHurtClipStillLetsTheBossGo) {
    // The ultimate plays "idle" 2.1 s in, cutting short a hurt clip that
    // would have freed the boss; idle's own calls must do it.
    Call(boss, "大招");
    Seconds(1.9);
    boss->GetAttack(3, attacker);
    ASSERT_EQ(State(boss), "gethurt1");
    Seconds(0.25);
    ASSERT_EQ(State(boss), "idle");
    ASSERT_TRUE(boss->isstop);
    Seconds(3);
    EXPECT_FALSE(boss->isstop);
}

}  // namespace
