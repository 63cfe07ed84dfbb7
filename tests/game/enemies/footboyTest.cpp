/*
 * Drives a hovering football enemy through spawning, rising to a station, bobbing there, shuffling
 * to a ball and dying. A test spawns the boy, runs a frame, then either wakes it or leaves it on
 * the ground, and advances time before it checks position and state. The waking tests share one
 * timeline: flight is over by 1.2 s and hovering has begun by 1.6 s. The ball tests never wake the
 * boy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Body2D.h"
#include "tests/game/enemies/FootballWorld.h"

namespace {

class footboyTest : public test::FootballWorld {
protected:
    void SetUp() override { BuildPitch(); }
};

struct RiseCase {
    const char* name;
    eng::Vec3 from;
    // False for a name with no station of its own; station and groundY are then placeholders that
    // the test does not compare.
    bool moves;
    eng::Vec3 station;
    float groundY;
};

TEST_F(footboyTest, RisesToItsStationByNameAndHovers) {
    const RiseCase cases[] = {
        {"football1", {95, -9, -4.5f}, true, {92.67f, -0.71f, -9}, -6.39f},
        {"football2", {96, -13.5f, -6.75f}, true, {91.25f, -10.88f, -9}, -13.03f},
        {"football3", {110, -13.5f, -6.75f}, true, {117.65f, -11.48f, -9}, -13.03f},
        {"football4", {112, -9, -4.5f}, true, {116.23f, -0.96f, -9}, -6.39f},
        {"keeper", {100, -11, -5.5f}, false, {}, 0},
    };
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        footboy* boy = SpawnBoy(c.name, c.from);
        Frames(1);
        Base& f = Fighter(boy);
        // Read before the brain starts, because the keeper row has no groundY and is expected to
        // keep this value.
        const float groundBefore = f.Ground_y;
        f.BrainBegin = true;
        OneFixedStep();
        EXPECT_TRUE(boy->Rising());
        EXPECT_TRUE(f.ImmuneGetattack);
        EXPECT_TRUE(f.Sky());

        Seconds(1.2);  // past the flight, still settling
        EXPECT_FALSE(boy->isallrepare);
        if (c.moves) {
            // Held where the flight ended, not falling back to the street.
            EXPECT_NEAR(Pos(boy).x, c.station.x, 1e-3f);
            EXPECT_NEAR(Pos(boy).y, c.station.y, 1e-3f);
        } else {
            EXPECT_NEAR(Pos(boy).x, c.from.x, 1e-3f);
        }

        Seconds(0.4);
        EXPECT_TRUE(boy->isallrepare);
        EXPECT_TRUE(boy->Hovering());
        EXPECT_EQ(State(boy), "angry");
        EXPECT_FLOAT_EQ(f.Ground_y, c.moves ? c.groundY : groundBefore);
        eng::Entity* foot = boy->transform().Child(footboy::kRingChild);
        ASSERT_NE(foot, nullptr);
        ASSERT_EQ(foot->transform().ChildCount(), 1);
        EXPECT_EQ(foot->transform().Child(0)->Name(), "八卦脚环");
        EXPECT_FLOAT_EQ(foot->transform().Child(0)->transform().LocalPosition().z, 0.001f);

        // A stationed one stays airborne: it hovers well above its ground line.
        Seconds(3);
        if (c.moves) {
            EXPECT_TRUE(f.Sky());
        }
        // The bob overshoots 1 by less than 0.04, so 1.05 covers the whole swing around skypos.
        EXPECT_NEAR(Pos(boy).y, boy->skypos.y, 1.05f);
        // The rows share one world, so each boy is removed before the next one spawns.
        world.Destroy(&boy->entity());
        Frames(1);
    }
}

TEST_F(footboyTest, HoverOffsetSwingsPastBothEndsAndNeverRestsOnThem) {
    footboy* boy = SpawnBoy("football2", {96, -13.5f, -6.75f});
    Frames(1);
    Wake({boy});
    Seconds(1.6);
    ASSERT_TRUE(boy->Hovering());
    float lo = 0, hi = 0;
    // Holds t from before the step. The boy is placed first and t changes afterwards, so the
    // position is compared with last, and last is updated only after both checks.
    float last = boy->t;
    for (int i = 0; i < 300; ++i) {
        OneFixedStep();
        // Placed at the offset before this step's change.
        EXPECT_NEAR(Pos(boy).y - boy->skypos.y, last, 1e-4f);
        EXPECT_NEAR(std::abs(boy->t - last), footboy::kBobStep, 1e-4f);
        // An exact comparison on purpose: t turns back after passing an end, never on it.
        EXPECT_NE(boy->t, 1.0f);
        EXPECT_NE(boy->t, -1.0f);
        last = boy->t;
        lo = std::min(lo, boy->t);
        hi = std::max(hi, boy->t);
    }
    EXPECT_GT(hi, 1.0f);
    EXPECT_LT(hi, 1.04f);
    EXPECT_LT(lo, -1.0f);
    EXPECT_GT(lo, -1.04f);
}

TEST_F(footboyTest, ShufflesAlongTheLineToTheBallAndKicksItWhenClose) {
    footboy* far = SpawnBoy("football1", {100, -11, -5.5f});
    football* ball = SpawnBall({104, -11, -5.5f}, {far});
    Frames(1);
    for (int i = 0; i < 20; ++i) {
        const eng::Vec3 before = Pos(far);
        OneFixedStep();
        const eng::Vec3 after = Pos(far);
        // kShuffle is a speed per second and 0.02 is the length of one fixed step.
        EXPECT_LE(std::abs(after.x - before.x), footboy::kShuffle * 0.02f + 1e-5f);
        EXPECT_FLOAT_EQ(after.y, before.y);  // the ball is level with it: no sideways step
    }
    EXPECT_EQ(State(far), "walk");
    EXPECT_EQ(Fighter(far).FaceDirection.x, 1);
    EXPECT_FALSE(ball->Sky());

    // Right by the ball, facing left: a kick up and leftwards.
    footboy* near = SpawnBoy("football2", {104.3f, -11, -5.5f});
    Frames(1);
    // Both directions are set, since the ball at about 104 lies to the left of 104.3.
    Fighter(near).Direction = Fighter(near).FaceDirection = {-1, 0, 0};
    OneFixedStep();
    ASSERT_TRUE(ball->Sky());
    auto* body = ball->entity().Get<eng::Body2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->Velocity().y, 0);
    EXPECT_LT(body->Velocity().x, 0);
    // The ball comes down again.
    Seconds(1.5);
    EXPECT_FALSE(ball->Sky());
}

TEST_F(footboyTest, WithoutABallItNeitherShufflesNorKicks) {
    footboy* boy = SpawnBoy("football1", {100, -11, -5.5f});
    Frames(1);
    ASSERT_FALSE(boy->足球);
    const eng::Vec3 before = Pos(boy);
    Seconds(0.5);
    EXPECT_EQ(Pos(boy), before);
    EXPECT_NE(State(boy), "walk");
}

TEST_F(footboyTest, DeadFootballerFadesOutThenLeaves) {
    footboy* boy = SpawnBoy("football1", {95, -9, -4.5f});
    Frames(1);
    Wake({boy});
    Seconds(1.6);
    // The reference tests false once the entity is destroyed, when boy itself may no longer be
    // used.
    eng::Ref<eng::Entity> ref(&boy->entity());
    Fighter(boy).GetAttack(100, nullptr);
    EXPECT_LE(Fighter(boy).health, 0);
    const float a0 = Alpha(boy);
    FixedSteps(10);
    // Ten steps cost 0.1, so 0.01 a step: from full alpha the fade needs 100 steps of 0.02 s, or 2
    // s. The next wait brings the total to 2.1 s.
    EXPECT_NEAR(Alpha(boy), a0 - 0.1f, 1e-4f);
    EXPECT_EQ(boy->entity().Get<eng::Sprite>()->color.r, 1);
    Seconds(1.9);
    EXPECT_LT(Alpha(boy), 0.05f);
    Seconds(3.5);
    EXPECT_FALSE(ref);
}

// Killed before it has settled, it must still finish dying: hovering dead
// for ever would keep the ball waiting on it.
TEST_F(footboyTest, KilledOnTheWayUpStillLeaves) {
    footboy* boy = SpawnBoy("football4", {112, -9, -4.5f});
    Frames(1);
    Wake({boy});
    // In the rise test the same spawn is still unsettled at 1.2 s, so a hit at 0.5 s lands before
    // isallrepare is set.
    Seconds(0.5);
    eng::Ref<eng::Entity> ref(&boy->entity());
    Fighter(boy).GetAttack(100, nullptr);
    Seconds(6);
    EXPECT_FALSE(ref);
}

}  // namespace
