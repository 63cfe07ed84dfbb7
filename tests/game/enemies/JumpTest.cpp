// The hopping stomper: while the player is near it hops without pause,
// sending a shock wave at every take-off, drifts while in the air and
// turns back at the stage bounds; sealed, it does nothing at all.

#include <gtest/gtest.h>

#include "engine/physics/Body2D.h"
#include "engine/scene/Entity.h"
#include "game/enemies/Jump.h"
#include "game/enemies/波.h"
#include "tests/game/enemies/HazardWorld.h"

namespace {

class JumpTest : public test::HazardWorld {
protected:
    void SetUp() override { BuildStreet(); }

    /// The stomper from its template at `pos`, started and on its ground line.
    EnemyBase* MakeStomper(eng::Vec3 pos) {
        auto* s = Spawn("Stomper", {pos.x, pos.y, pos.y * 0.5f})->Get<EnemyBase>();
        Frames(1);
        return s;
    }
    static eng::Body2D& Body(Base* b) { return *b->entity().Get<eng::Body2D>(); }
};

TEST_F(JumpTest, HopsWithAWaveAtEveryTakeOff) {
    EnemyBase* s = MakeStomper({0, -8, 0});
    s->Direction = {0, 0, 0};
    s->BrainBegin = true;
    OneFixedStep();
    EXPECT_TRUE(s->Sky());
    EXPECT_EQ(CountNamed("波"), 1);
    eng::Entity* wave = FindNamed("波");
    EXPECT_EQ(wave->Get<波>()->shooter, &s->entity());
    OneFixedStep();
    EXPECT_GT(Body(s).Velocity().y, 0);

    // Every landing sends it up again, with a fresh wave.
    int takeOffs = 1;
    bool wasUp = true;
    for (int i = 0; i < 300; ++i) {
        s->BrainBegin = true;
        Frames(1);
        if (s->Sky() && !wasUp) ++takeOffs;
        wasUp = s->Sky();
    }
    EXPECT_GE(takeOffs, 3);
    EXPECT_FLOAT_EQ(s->Ground_y, -8);
}

TEST_F(JumpTest, WaveHurtsThePlayerNearButSparesFellowEnemies) {
    Player* player = ReadyPlayer({3, -8, 0});
    EnemyBase* thug = SpawnEnemy({-2, -8, 0});
    EnemyBase* s = MakeStomper({0, -8, 0});
    Stand(thug);
    s->Direction = {0, 0, 0};
    OneFixedStep();  // the player wakes it
    OneFixedStep();
    EXPECT_TRUE(s->Sky());
    EXPECT_FLOAT_EQ(player->health, player->MaxHealth - 20);
    EXPECT_FLOAT_EQ(thug->health, 30);
}

TEST_F(JumpTest, DriftsThreeUnitsASecondOnlyInTheAir) {
    EnemyBase* s = MakeStomper({0, -8, 0});
    s->Direction = {1, 0, 0};
    s->BrainBegin = true;
    OneFixedStep();
    ASSERT_TRUE(s->Sky());
    const float x0 = Pos(s).x;
    for (int i = 0; i < 15; ++i) {
        s->BrainBegin = true;
        OneFixedStep();
    }
    ASSERT_TRUE(s->Sky());
    EXPECT_NEAR(Pos(s).x - x0, 15 * 0.02f * 3, 1e-3);
}

TEST_F(JumpTest, WaitsWhileThePlayerIsFar) {
    EnemyBase* s = MakeStomper({0, -8, 0});
    s->BrainBegin = false;
    Seconds(1);
    EXPECT_FALSE(s->Sky());
    EXPECT_EQ(CountNamed("波"), 0);
}

TEST_F(JumpTest, SealedItNeitherMovesHopsNorTurns) {
    EnemyBase* s = MakeStomper({-11, -8, 0});  // beyond the left bound
    s->Direction = {-1, 0, 0};
    s->Seal(true);
    for (int i = 0; i < 30; ++i) {
        s->BrainBegin = true;
        Frames(1);
    }
    EXPECT_FALSE(s->Sky());
    EXPECT_EQ(CountNamed("波"), 0);
    EXPECT_EQ(s->Direction.x, -1);
    EXPECT_EQ(Pos(s).x, -11);
}

// Outside the left bound with its body moving left it turns back: Direction
// right and the body's x velocity positive, in the same step.
TEST_F(JumpTest, TurnsBackAtTheLeftBound) {
    EnemyBase* s = MakeStomper({-9.9f, -8, 0});
    s->Direction = {-1, 0, 0};
    s->BrainBegin = true;
    OneFixedStep();  // takes off
    ASSERT_TRUE(s->Sky());
    Body(s).SetVelocity({-5, Body(s).Velocity().y});
    while (Pos(s).x >= -10) {
        s->BrainBegin = true;
        OneFixedStep();
    }
    s->BrainBegin = true;
    OneFixedStep();
    EXPECT_EQ(s->Direction.x, 1);
    EXPECT_GT(Body(s).Velocity().x, 0);
}

}  // namespace
