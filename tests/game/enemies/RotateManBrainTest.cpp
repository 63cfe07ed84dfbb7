// The spinning enemy: it rides round on its axle, hurts the player on
// contact every 0.1 s, and can be hurt only once the fire attack is unlocked.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Entity.h"
#include "game/enemies/RotateManBrain.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class RotateManBrainTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    /// A spinner without an axle, so it stays where it is put.
    EnemyBase* MakeStill(eng::Vec3 pos) {
        eng::Entity* e = Make("Spinner", pos);
        e->Add<eng::Animator>()->SetController("RotateMan");
        auto* b = e->Add<EnemyBase>();
        b->health = 60;
        b->ImmuneGetattack = true;
        e->Add<RotateManBrain>();
        return b;
    }

    /// The spinner on its axle, from the template.
    EnemyBase* MakeOnAxle(eng::Vec3 axle) {
        eng::Entity* root = Spawn("RotateMan", axle);
        return root->transform().Child(0)->Get<EnemyBase>();
    }

    static float AxleAngle(const EnemyBase* b) { return b->transform().Parent()->transform().EulerAngles().z; }
};

struct ContactCase {
    const char* name;
    float distance;
    float lostPerTick;
};

class RotateManContactTest : public RotateManBrainTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(RotateManContactTest, ContactHurtsThePlayerEveryTenthOfASecond) {
    Player* player = ReadyPlayer({0, -8, 0});
    player->invencible = true;  // keeps it where it stands
    MakeStill({GetParam().distance, -8, -4});
    Frames(1);
    const float before = player->health;
    Seconds(1.01);
    // Ten ticks in a second, give or take the one at the start.
    EXPECT_NEAR(before - player->health, 10 * GetParam().lostPerTick, GetParam().lostPerTick);
    if (GetParam().lostPerTick > 0) {
        EXPECT_GE(Plays(kHit), 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, RotateManContactTest,
                         ::testing::Values(ContactCase{"Inside", 1.9f, 10}, ContactCase{"AtTwo", 2.0f, 0},
                                           ContactCase{"Far", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotateManBrainTest, InvulnerableUntilTheFireAttackIsUnlocked) {
    Player* player = ReadyPlayer({10, -8, 0});
    EnemyBase* spinner = MakeStill({0, -8, -4});
    Frames(1);
    EXPECT_TRUE(spinner->God);
    spinner->GetAttack(20, &player->entity());
    EXPECT_FLOAT_EQ(spinner->health, 60);
    EXPECT_EQ(CountNamed("盾"), 1);

    player->SKill[1] = 1;
    Seconds(0.12);  // the next tick
    EXPECT_FALSE(spinner->God);
    spinner->GetAttack(20, &player->entity());
    EXPECT_FLOAT_EQ(spinner->health, 40);
    // Seated, it takes the hit without flinching.
    EXPECT_EQ(State(spinner), "sit");
}

TEST_F(RotateManBrainTest, RidesRoundItsAxleAtThreeHundredDegreesASecond) {
    ReadyPlayer({30, -8, 0});
    EnemyBase* spinner = MakeOnAxle({0, -8, 0});
    Frames(2);
    const eng::Vec3 axle = spinner->transform().Parent()->transform().Position();
    const float a0 = AxleAngle(spinner);
    OneFixedStep();
    EXPECT_NEAR(std::fmod(AxleAngle(spinner) - a0 + 360, 360.0f), 300 * 0.02f, 1e-3);

    Seconds(0.6);
    const eng::Vec3 p = Pos(spinner);
    EXPECT_NEAR(eng::Vec2::Distance(p.xy(), axle.xy()), 2.2f, 1e-3);
    // Depth follows its height as it goes round.
    EXPECT_FLOAT_EQ(p.z, p.y * 0.5f);
}

TEST_F(RotateManBrainTest, StopsTurningWhileSealedAndWhenDead) {
    ReadyPlayer({30, -8, 0});
    EnemyBase* spinner = MakeOnAxle({0, -8, 0});
    Frames(2);
    spinner->Seal(true);
    const float sealedAt = AxleAngle(spinner);
    Seconds(1);
    EXPECT_EQ(AxleAngle(spinner), sealedAt);
    Seconds(1.1);
    EXPECT_NE(AxleAngle(spinner), sealedAt);

    spinner->health = 0;
    Frames(1);
    const float deadAt = AxleAngle(spinner);
    Seconds(0.5);
    EXPECT_EQ(AxleAngle(spinner), deadAt);
}

// Once it can be hurt, the killing hit plays "Die", whose end removes it.
TEST_F(RotateManBrainTest, DiesWhenItsHealthRunsOut) {
    Player* player = ReadyPlayer({30, -8, 0}, {1});
    EnemyBase* spinner = MakeOnAxle({0, -8, 0});
    Seconds(0.2);
    ASSERT_FALSE(spinner->God);
    spinner->GetAttack(60, &player->entity());
    EXPECT_EQ(State(spinner), "Die");
    EXPECT_FALSE(InAllEnemy(&spinner->entity()));
    Seconds(1.1);
    EXPECT_FALSE(spinner->entity().ActiveSelf());
}

// The stop a hit leaves is cleared by its seated loop: nothing stays stuck.
TEST_F(RotateManBrainTest, HitsLeaveNoStop) {
    Player* player = ReadyPlayer({30, -8, 0}, {1});
    EnemyBase* spinner = MakeOnAxle({0, -8, 0});
    Seconds(0.2);
    spinner->GetAttack(5, &player->entity());
    EXPECT_TRUE(spinner->isstop);
    Seconds(0.7);
    EXPECT_FALSE(spinner->isstop);
    EXPECT_FALSE(spinner->GetHurt);
}

}  // namespace
