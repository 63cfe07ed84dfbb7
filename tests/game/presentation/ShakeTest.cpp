/*
 * Checks a component that offsets an entity's local position by random amounts for a set time and
 * then puts it back. Add configures a shake on a child of a displaced parent, and the tests step
 * frames and compare the local position with its starting value.
 */
#include "game/presentation/shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "tests/game/GameFixture.h"

namespace {

struct ShakeTest : test::GameFixture {
    eng::Entity* parent = Make("Rig", {100, 50, 0});
    eng::Entity* e = world.CreateEntity("Shaken", parent);

    shake* Add(eng::Vec2 rate, float time, float step) {
        // The resting place is neither the origin nor the parent's position, so a restore to zero
        // or to world coordinates would be noticed.
        e->transform().SetLocalPosition({1, 2, 3});
        shake* s = e->Add<shake>();
        s->shakeRate = rate;
        s->shakeTime = time;
        s->shakeDertaTime = step;
        return s;
    }
    eng::Vec3 Local() const { return e->transform().LocalPosition(); }
};

}  // namespace

TEST_F(ShakeTest, JittersWithinTheRateOnXAndYThenPutsTheLocalPositionBack) {
    Add({0.5f, 0.2f}, 0.3f, 0.02f);
    bool moved = false;
    // Fifteen frames of 1/60 s make 0.25 s, inside the 0.3 s shake.
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        const eng::Vec3 d = Local() - eng::Vec3{1, 2, 3};
        EXPECT_LE(std::fabs(d.x), 0.5f);
        EXPECT_LE(std::fabs(d.y), 0.2f);
        EXPECT_EQ(d.z, 0);
        moved = moved || d.x != 0 || d.y != 0;
    }
    EXPECT_TRUE(moved);
    Seconds(0.5);  // each jitter lasts whole frames: the shake runs longer than its figure
    EXPECT_EQ(Local(), (eng::Vec3{1, 2, 3}));
}

TEST_F(ShakeTest, NoShakeTimeRestoresAtOnceWithoutDrawing) {
    for (float time : {0.0f, -1.0f}) {
        world.Rng().Seed(5);
        shake* s = Add({3, 3}, time, 0.01f);
        Frames(1);
        EXPECT_EQ(Local(), (eng::Vec3{1, 2, 3})) << "shakeTime " << time;
        eng::Random fresh(5);
        // Both generators start from seed 5. Equal next values mean that the component drew
        // nothing from the world's generator, which would have put it ahead.
        EXPECT_EQ(world.Rng().Range(0, 1000000), fresh.Range(0, 1000000)) << "shakeTime " << time;
        // The next pass adds a second shake to the same entity, so this one is switched off first.
        s->SetEnabled(false);
    }
}

TEST_F(ShakeTest, ShakeByNameStartsAnotherShake) {
    Add({0.5f, 0.5f}, 0.1f, 0.02f);
    Seconds(0.3);
    ASSERT_EQ(Local(), (eng::Vec3{1, 2, 3}));
    EXPECT_TRUE(e->SendMessage("Shake"));
    EXPECT_NE(Local(), (eng::Vec3{1, 2, 3}));  // the first jitter is at once
    Seconds(0.3);
    EXPECT_EQ(Local(), (eng::Vec3{1, 2, 3}));
}
