// Hits on the player: shield, invencible, the hurt chain, push-back, launch,
// juggles, landing and the god toggle.

#include "engine/physics/PhysicsWorld.h"
#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

class PlayerDamage : public PlayerWorld {
protected:
    /// An attacker facing `faceX`.
    eng::Entity* Attacker(float faceX) {
        Base* b = MakeFighter("Thug", {3, -10, -5});
        b->FaceDirection = {faceX, 0, 0};
        b->Direction = {faceX, 0, 0};  // its facing step keeps it so
        return &b->entity();
    }
    /// Velocity the body gains from forces added this step.
    static eng::Vec2 VelocityAfterOneStep(eng::World& w, eng::Body2D& body) {
        w.Physics().Step(eng::GameTime::kFixedDelta);
        return body.Velocity();
    }
};

TEST_F(PlayerDamage, GodShowsTheShieldAndKeepsHealth) {
    Player* p = ReadyPlayer();
    p->God = true;
    const float before = p->health;
    const int sounds = Plays(kHitSound);
    p->GetAttack(50, Attacker(1));
    EXPECT_FLOAT_EQ(p->health, before);
    eng::Entity* shield = world->Find("盾");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->transform().Parent(), &p->entity());
    EXPECT_EQ(shield->transform().LocalPosition(), eng::Vec3(0, 0, -0.4f));
    EXPECT_EQ(Plays(kHitSound), sounds + 1);
    EXPECT_FALSE(p->isstop);
}

TEST_F(PlayerDamage, InvencibleLosesHealthButDoesNotReact) {
    Player* p = ReadyPlayer();
    p->invencible = true;
    const eng::Vec3 at = p->transform().Position();
    const int blood = Count("血渍");
    p->GetAttack(30, Attacker(1));
    EXPECT_FLOAT_EQ(p->health, 196 - 30);
    EXPECT_FLOAT_EQ(healthBar->Value(), (196 - 30) / 200.0f);
    Seconds(0.5f);
    EXPECT_EQ(State(*p), "idle");
    EXPECT_FALSE(p->isstop);
    EXPECT_EQ(p->transform().Position(), at);
    EXPECT_FLOAT_EQ(p->FaceDirection.x, 1);
    EXPECT_EQ(Count("血渍"), blood);
}

TEST_F(PlayerDamage, LightHitPushesAwayAndHeavyHitLaunches) {
    struct Case {
        float damage;
        const char* state;
        float moved;
    } cases[] = {{8.9f, "gethurt1", 0.4f}, {9, "hurtfly", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Player* p = ReadyPlayer({10, -10, 0});
        p->GetAttack(c.damage, Attacker(1));
        EXPECT_FLOAT_EQ(p->FaceDirection.x, -1);  // turned to face the attacker
        EXPECT_EQ(State(*p), c.state);
        EXPECT_TRUE(p->isstop);
        EXPECT_FALSE(p->attackoder);
        EXPECT_NE(world->Find("血渍"), nullptr);
        Seconds(0.3f);
        if (c.moved > 0) {
            EXPECT_NEAR(p->transform().Position().x, 10 + c.moved, 1e-4f);
        } else {
            EXPECT_TRUE(p->Sky());  // hurtfly's event launched it
        }
        world->Destroy(&p->entity());
        dc->allEnemy.clear();
        Frames(1);
    }
}

TEST_F(PlayerDamage, HurtChainFollowsTheClipsThenOnlyPushes) {
    Player* p = ReadyPlayer({0, -10, 0});
    eng::Entity* thug = Attacker(-1);
    const char* expected[] = {"gethurt1", "gethurt2", "gethurt3", "gethurt3"};
    for (int i = 0; i < 4; ++i) {
        p->GetAttack(1, thug);
        EXPECT_EQ(State(*p), expected[i]) << "hit " << i + 1;
        Frames(20);  // inside the 0.5 hurt window, after the 0.3 s push
    }
    EXPECT_EQ(p->Continuitygetattack(), 4);  // no clip 4: the counter stops there
    EXPECT_NEAR(p->transform().Position().x, -1.6f, 1e-3f);  // every hit pushed back 0.4
}

TEST_F(PlayerDamage, HazardHitKeepsTheFacing) {
    Player* p = ReadyPlayer();
    p->FaceDirection = {-1, 0, 0};
    p->GetAttack(2, nullptr);
    EXPECT_FLOAT_EQ(p->FaceDirection.x, -1);
}

TEST_F(PlayerDamage, KillingHitRaisesPlayerdieAndShowsDeathOnTheGround) {
    Player* p = ReadyPlayer();
    p->health = 5;
    p->GetAttack(10, Attacker(1));
    EXPECT_FLOAT_EQ(p->health, -5);
    EXPECT_TRUE(DataBase::Playerdie);
    EXPECT_TRUE(p->God);
    EXPECT_EQ(State(*p), "Die");
    Seconds(4);
    // The body stays: the stage keeps finding "Player" until the game-over screen.
    EXPECT_EQ(world->Find("Player"), &p->entity());
    EXPECT_EQ(State(*p), "Die");
    p->GetAttack(10, nullptr);  // later hits only flash the shield
    EXPECT_FLOAT_EQ(p->health, -5);
}

TEST_F(PlayerDamage, LaunchForceGrowsWithEachJuggle) {
    Player* p = ReadyPlayer();
    p->FaceDirection = {1, 0, 0};
    p->HurtFly();
    ASSERT_TRUE(p->Sky());
    eng::Body2D* body = p->entity().Get<eng::Body2D>();
    ASSERT_NE(body, nullptr);
    const float g = 9.81f * 3 * eng::GameTime::kFixedDelta;
    eng::Vec2 v = VelocityAfterOneStep(*world, *body);
    EXPECT_NEAR(v.x, -301 * 0.02f, 1e-3f);
    EXPECT_NEAR(v.y, 602 * 0.02f - g, 1e-3f);
    p->HurtFly();  // again before landing
    EXPECT_FLOAT_EQ(p->skytime, 21);
    v = VelocityAfterOneStep(*world, *body);
    EXPECT_NEAR(v.x, -321 * 0.02f, 1e-3f);
    EXPECT_NEAR(v.y, 642 * 0.02f - g, 1e-3f);

    struct Cap {
        float before, after;
    } caps[] = {{90, 110}, {110, 100}, {100, 100}};
    for (const Cap& c : caps) {
        p->skytime = c.before;
        p->HurtFly();
        EXPECT_FLOAT_EQ(p->skytime, c.after);
    }
}

TEST_F(PlayerDamage, LaunchLandsOnTheGroundLineAndRecovers) {
    Player* p = ReadyPlayer({0, -10, 0});
    p->GetAttack(12, Attacker(1));
    bool flew = false;
    for (int i = 0; i < 120 && !(flew && !p->Sky()); ++i) {
        Frames(1);
        flew = flew || p->Sky();
    }
    ASSERT_TRUE(flew);
    EXPECT_FALSE(p->Sky());
    EXPECT_FLOAT_EQ(p->transform().Position().y, -10);
    EXPECT_FLOAT_EQ(p->skytime, 1);
    EXPECT_EQ(State(*p), "fallground");
    EXPECT_GE(Plays(kHitSound), 2);  // the hit, then the landing
    Seconds(0.5f);
    EXPECT_TRUE(AcceptsInput(*p));
}

TEST_F(PlayerDamage, LandingPlaysDeathOnlyBelowZeroAndRestoresTheNormalController) {
    struct Case {
        float health;
        const char* state;
    } cases[] = {{0, "fallground"}, {-1, "Die"}, {50, "fallground"}};
    Player* p = ReadyPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        AnimOf(*p).SetController(anims.Find("PlayerFly"));
        p->health = c.health;
        p->Falldown();
        EXPECT_EQ(AnimOf(*p).Controller(), anims.Find("Player"));
        EXPECT_EQ(State(*p), c.state);
    }
}

TEST_F(PlayerDamage, LaunchWhileCarryingThrowsFirst) {
    Player* p = ReadyPlayer();
    eng::Entity* crate = MakePickup("crate", {1, -10, 0}, true);
    Frames(1);
    p->Holdup();
    ASSERT_EQ(p->holdentity.Get(), crate);
    p->GetAttack(20, Attacker(1));
    Seconds(0.2f);
    EXPECT_EQ(p->holdentity.Get(), nullptr);
    EXPECT_EQ(crate->transform().Parent(), nullptr);
    EXPECT_EQ(crate->Get<Interactive>()->holder.Get(), nullptr);
}

TEST_F(PlayerDamage, GodToggleNeedsSkillTwelve) {
    Player* p = ReadyPlayer();
    p->Isgod();
    EXPECT_FALSE(p->God);
    p->SKill[12] = 1;
    p->Isgod();
    EXPECT_TRUE(p->God);
    p->Isgod();
    EXPECT_FALSE(p->God);
}

// The camera holds still on the arena from the boss's arrival on, for good: a
// hit that would push the player past the arena's edge leaves it at the edge.
TEST_F(PlayerDamage, HitsDoNotKnockThePlayerOutOfTheBossArena) {
    Player* p = ReadyPlayer({503.2f, -10, 0});
    DataBase::boss = true;
    for (int i = 0; i < 5; ++i) {
        p->GetAttack(12, Attacker(1));  // heavy: a launch away from the attacker's facing
        Seconds(2);
        EXPECT_GE(p->transform().Position().x, 503.05f - 1e-3f);
    }
    DataBase::bossdie = true;  // the camera stays where it is: so does the arena
    p->transform().SetPosition({560, -10, 0});
    FixedSteps(2);
    EXPECT_FLOAT_EQ(p->transform().Position().x, 542.55f);
}

}  // namespace
}  // namespace playertest
