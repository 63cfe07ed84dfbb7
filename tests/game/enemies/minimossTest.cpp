// The small boss-like enemy: it keeps 10 units to the player's right,
// throws a fire fist whenever it is level with the player, at most once
// every 0.6 s, and its death hands the player the fire attack.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Entity.h"
#include "game/enemies/minimoss.h"
#include "game/enemies/火拳.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class MinimossTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    EnemyBase* MakeMoss(eng::Vec3 pos) {
        auto* m = Spawn("MiniMoss", {pos.x, pos.y, pos.y * 0.5f})->Get<EnemyBase>();
        Frames(1);
        return m;
    }
};

// Level with the player, however far: it attacks at once without moving.
TEST_F(MinimossTest, AttacksAtOnceWhenLevelWithThePlayer) {
    Player* player = ReadyPlayer({20, -7.8f, 0});
    player->invencible = true;
    EnemyBase* moss = MakeMoss({0, -8, 0});
    OneFixedStep();
    EXPECT_TRUE(moss->IsAttack);
    EXPECT_EQ(State(moss), "Attack1");
    EXPECT_EQ(moss->Direction, (eng::Vec3{1, 0, 0}));
    const eng::Vec3 at = Pos(moss);

    // The throwing frame casts the fist, towards the player.
    Seconds(0.3);
    eng::Entity* fist = FindNamed("火拳");
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(fist->Get<火拳>()->Direction, (eng::Vec3{1, 0, 0}));
    EXPECT_EQ(fist->Get<火拳>()->self, &moss->entity());
    EXPECT_NEAR(Pos(moss).x, at.x, 1e-5);
    EXPECT_NEAR(Pos(moss).y, at.y, 1e-5);
    // Its fire flies its whole second: it reaches a player 20 away.
    Seconds(1);
    EXPECT_FLOAT_EQ(player->health, player->MaxHealth - 10);
}

TEST_F(MinimossTest, ItsFireHurtsAPlayerWhoComesClose) {
    Player* player = ReadyPlayer({7, -8, 0});
    player->invencible = true;
    MakeMoss({0, -8, 0});
    Seconds(0.8);
    EXPECT_FLOAT_EQ(player->health, player->MaxHealth - 10);
}

TEST_F(MinimossTest, OffLevelItHeadsForTenUnitsRightOfThePlayer) {
    Player* player = ReadyPlayer({20, -12, 0});
    EnemyBase* moss = MakeMoss({0, -8, 0});
    OneFixedStep();
    const eng::Vec3 start = Pos(moss);
    Seconds(0.5);
    const eng::Vec3 moved = Pos(moss) - start;
    const eng::Vec3 target = Pos(player) + eng::Vec3{10, 0, 0};
    const eng::Vec3 want = (target - start).Normalized();
    // 7 units a second along the way to its spot (depth included).
    EXPECT_NEAR(moved.Magnitude() / 0.5f, 7, 0.5f);
    EXPECT_GT(moved.x / moved.Magnitude(), want.x - 0.02f);
    EXPECT_FALSE(moss->IsAttack);
    EXPECT_EQ(moss->Direction, (eng::Vec3{1, 0, 0}));
}

TEST_F(MinimossTest, FacesThePlayerOnEitherSide) {
    ReadyPlayer({-20, -12, 0});
    EnemyBase* moss = MakeMoss({0, -8, 0});
    OneFixedStep();
    EXPECT_EQ(moss->Direction, (eng::Vec3{-1, 0, 0}));
}

TEST_F(MinimossTest, AttacksAtMostOnceEverySixTenthsOfASecond) {
    Player* player = ReadyPlayer({20, -8, 0});
    player->invencible = true;
    EnemyBase* moss = MakeMoss({0, -8, 0});
    int attacks = 0;
    bool was = false;
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        Frames(1);
        if (moss->IsAttack && !was) ++attacks;
        was = moss->IsAttack;
    }
    EXPECT_GE(attacks, 3);
    EXPECT_LE(attacks, 5);
}

struct IdleCase {
    const char* name;
    void (*arrange)(Player&, EnemyBase&);
};

class MinimossIdleTest : public MinimossTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(MinimossIdleTest, HoldsStillAndHoldsFire) {
    Player* player = ReadyPlayer({20, -12, 0});
    EnemyBase* moss = MakeMoss({0, -8, 0});
    GetParam().arrange(*player, *moss);
    const eng::Vec3 start = Pos(moss);
    Frames(30);
    EXPECT_FALSE(moss->IsAttack);
    EXPECT_NEAR(Pos(moss).x, start.x, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, MinimossIdleTest,
    ::testing::Values(IdleCase{"Sealed", [](Player&, EnemyBase& m) { m.Seal(true); }},
                      IdleCase{"PlayerFlying", [](Player& p, EnemyBase&) { p.FlyState = true; }},
                      IdleCase{"Stopped", [](Player&, EnemyBase& m) { m.isstop = true; }},
                      IdleCase{"PlayerFar", [](Player& p, EnemyBase&) { p.transform().SetPosition({40, -8, -4}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Its death unlocks the fire attack for the player, even when the killing
// hit lands in the middle of an attack.
TEST_F(MinimossTest, KilledMidAttackStillDiesAndUnlocksFire) {
    Player* player = ReadyPlayer({20, -8, 0});
    player->invencible = true;
    EnemyBase* moss = MakeMoss({0, -8, 0});
    OneFixedStep();
    ASSERT_TRUE(moss->IsAttack);
    moss->GetAttack(200, &player->entity());
    EXPECT_EQ(State(moss), "Die");
    Seconds(0.7);  // the attack's cool-down ends inside the death clip
    EXPECT_EQ(State(moss), "Die");
    Seconds(0.5);
    EXPECT_FALSE(moss->entity().ActiveSelf());
    EXPECT_EQ(player->SKill[1], 1);
}

// Hit while it attacks: the hurt clip plays out and it gets back to work.
TEST_F(MinimossTest, HitMidAttackRecoversAndAttacksAgain) {
    Player* player = ReadyPlayer({20, -8, 0});
    player->invencible = true;
    EnemyBase* moss = MakeMoss({0, -8, 0});
    OneFixedStep();
    ASSERT_TRUE(moss->IsAttack);
    moss->GetAttack(3, &player->entity());
    EXPECT_EQ(State(moss), "gethurt1");
    Seconds(0.7);
    EXPECT_NE(State(moss), "idle") << "the attack's cool-down cut the hurt clip short";
    Seconds(1);
    EXPECT_FALSE(moss->isstop);
    EXPECT_FALSE(moss->GetHurt);
    bool attacked = false;
    for (int i = 0; i < 60 && !attacked; ++i) {
        Frames(1);
        attacked = moss->IsAttack;
    }
    EXPECT_TRUE(attacked);
}

}  // namespace

// A thrower level with the player, 10 units off, throws every 0.6 s, and
// each fist launches the player: between knock-downs the player still gets
// control back, often and soon enough to step off the thrower's lane.
TEST_F(MinimossTest, FistsKnockThePlayerDownButNeverPinIt) {
    Player* player = ReadyPlayer({0, -8, 0});
    MakeMoss({10, -8, 0});
    float stopped = 0, longest = 0, freeTime = 0;
    const float seconds = 12;
    for (int i = 0; i < 60 * seconds; ++i) {
        Frames(1);
        const bool free = !player->isstop && !player->GetHurt;
        stopped = free ? 0 : stopped + 1.0f / 60;
        longest = std::max(longest, stopped);
        if (free) freeTime += 1.0f / 60;
    }
    EXPECT_LT(player->health, player->MaxHealth);  // the fists reach it
    EXPECT_LT(longest, 5.0f) << "held down this long";
    EXPECT_GT(freeTime, 0.3f * seconds) << "in control this long of " << seconds << " s";
}
