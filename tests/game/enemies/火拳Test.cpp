// The fire fist: it flies at 20 units per second and hits everyone in its
// reach but its caster, once, on the first frame that finds anyone.

#include <gtest/gtest.h>

#include "engine/scene/Entity.h"
#include "game/enemies/火拳.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class FireFistTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    /// A fighter registered in the fighter list, standing still.
    Base* MakeTarget(const std::string& name, eng::Vec3 pos, float health = 50) {
        eng::Entity* e = Make(name, pos);
        auto* b = e->Add<Base>();
        b->health = health;
        DataBase::AllEnemy().push_back(e);
        return b;
    }

    /// A fist from the catalogue at `pos`, flying along `dir`, cast by `caster`.
    火拳* Cast(eng::Vec3 pos, eng::Vec3 dir, eng::Entity* caster) {
        eng::Entity* e = DataBase::DC->SpawnFx("火拳", pos, 1);
        auto* fist = e->Get<火拳>();
        fist->Direction = dir;
        fist->self = caster;
        return fist;
    }
};

// It flies its whole 1 s lifetime: 20 units.
TEST_F(FireFistTest, FliesTwentyUnitsASecondForItsLifetime) {
    Base* caster = MakeTarget("Caster", {0, 0, 0});
    火拳* fist = Cast({0, 0, 0}, {1, 0, 0}, &caster->entity());
    eng::Ref<eng::Entity> gone = &fist->entity();
    Seconds(0.3);
    EXPECT_NEAR(Pos(fist).x, 6, 0.4f);
    EXPECT_EQ(Pos(fist).y, 0);
    EXPECT_EQ(fist->FaceDirection.x, 1);
    Seconds(0.6);
    ASSERT_NE(gone, nullptr);
    EXPECT_NEAR(Pos(fist).x, 18, 0.4f);
    Seconds(0.2);
    EXPECT_EQ(gone, nullptr);
}

// So a thrower keeping its distance of 10 reaches the target it aims at,
// and its reach of 4.5 along x spares those off its lane.
TEST_F(FireFistTest, ReachesATargetTenUnitsOff) {
    Base* caster = MakeTarget("Caster", {0, 0, 0});
    Base* aimed = MakeTarget("Aimed", {10, 0, 0});
    Base* above = MakeTarget("Above", {10, 1.5f, 0});
    Base* below = MakeTarget("Below", {10, -1.5f, 0});
    Frames(1);
    Cast({0, 0.05f, 0}, {1, 0, 0}, &caster->entity());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(aimed->health, 40);
    EXPECT_FLOAT_EQ(above->health, 50);
    EXPECT_FLOAT_EQ(below->health, 50);
}

// Two enemies and the caster in reach: both enemies are hit in the same
// frame, the caster never, and nobody again.
TEST_F(FireFistTest, HitsEveryoneInReachButTheCasterOnce) {
    Base* caster = MakeTarget("Caster", {0, 0, 0});
    Base* a = MakeTarget("A", {1, 0, 0});
    Base* b = MakeTarget("B", {-1, 0.5f, 0});
    Frames(1);
    火拳* fist = Cast({0, 0, 0}, {1, 0, 0}, &caster->entity());
    Frames(2);
    EXPECT_TRUE(fist->HasHit());
    EXPECT_FLOAT_EQ(a->health, 40);
    EXPECT_FLOAT_EQ(b->health, 40);
    EXPECT_FLOAT_EQ(caster->health, 50);
    EXPECT_EQ(Plays(火拳::kHitSound), 2);
    EXPECT_EQ(CountNamed("拳头火"), 2);
    EXPECT_EQ(CountNamed("血渍"), 2);

    // It flies on past a third without touching it.
    Base* c = MakeTarget("C", {6, 0, 0});
    Seconds(0.5);
    EXPECT_FLOAT_EQ(c->health, 50);
    EXPECT_FLOAT_EQ(a->health, 40);
    // The flames and blood of the hit go after their second.
    Seconds(0.6);
    EXPECT_EQ(CountNamed("拳头火"), 0);
}

TEST_F(FireFistTest, ReachesAlongItsPathOnlyWithinTheDepthBand) {
    Base* caster = MakeTarget("Caster", {0, 0, 0});
    Base* inBand = MakeTarget("InBand", {8, 0.9f, 0});
    Base* offBand = MakeTarget("OffBand", {8, 1.5f, 0});
    Frames(1);
    Cast({0, 0, 0}, {1, 0, 0}, &caster->entity());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(inBand->health, 40);
    EXPECT_FLOAT_EQ(offBand->health, 50);
}

TEST_F(FireFistTest, WithoutACasterHitsNobody) {
    Base* a = MakeTarget("A", {1, 0, 0});
    Frames(1);
    火拳* fist = Cast({0, 0, 0}, {1, 0, 0}, nullptr);
    Frames(3);
    EXPECT_FALSE(fist->HasHit());
    EXPECT_FLOAT_EQ(a->health, 50);
}

// An enemy's fist hurts the player like any fighter: 10 launches it.
TEST_F(FireFistTest, EnemysFistHurtsAndLaunchesThePlayer) {
    Player* player = ReadyPlayer({3, -8, 0});
    Base* caster = MakeTarget("Thrower", {-6, -8, -4});
    Frames(1);
    Cast(Pos(caster), {1, 0, 0}, &caster->entity());
    Seconds(0.4);
    EXPECT_FLOAT_EQ(player->health, player->MaxHealth - 10);
    EXPECT_EQ(State(player), "hurtfly");
    // It came from the left: the player turned to face it.
    EXPECT_EQ(player->FaceDirection.x, -1);
}

TEST_F(FireFistTest, EndOperationRemovesIt) {
    Base* caster = MakeTarget("Caster", {0, 0, 0});
    火拳* fist = Cast({0, 0, 0}, {1, 0, 0}, &caster->entity());
    eng::Ref<eng::Entity> e = &fist->entity();
    ASSERT_TRUE(e->SendMessage("火拳结束"));
    Frames(1);
    EXPECT_EQ(e, nullptr);
}

}  // namespace
