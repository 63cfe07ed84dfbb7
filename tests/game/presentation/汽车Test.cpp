#include "game/presentation/汽车.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/Sprite.h"
#include "game/presentation/NormalAnimation.h"
#include "tests/game/GameFixture.h"

namespace {

// The intro car: child 0 the door with its frames, then two wheels and a spare.
struct IntroCarTest : test::GameFixture {
    eng::Entity* car = Make("汽车", {0, -10, -5});
    NormalAnimation* door = nullptr;
    eng::Entity* wheels[3] = {};

    汽车* Drive(int wheelCount = 3) {
        eng::Entity* d = world.CreateEntity("door", car);
        d->Add<eng::Sprite>();
        door = d->Add<NormalAnimation>();
        door->PlayAwake = false;
        door->IsDestroy = false;
        door->DestroyParent = false;
        door->Animation = {{"door1"}, {"door2"}};
        for (int i = 0; i < 3; ++i) wheels[i] = world.CreateEntity("wheel", car);
        auto* c = car->Add<汽车>();
        for (int i = 0; i < wheelCount; ++i) c->轮胎.push_back(wheels[i]);
        return c;
    }
    float X() const { return car->transform().Position().x; }
};

}  // namespace

TEST_F(IntroCarTest, RollsInStopsForTheDoorAndDrivesOff) {
    Drive();
    eng::Ref<eng::Entity> alive = car;
    Seconds(2);
    EXPECT_NEAR(X(), 38 * std::sin(std::numbers::pi / 4), 0.3);  // sine-out: well past half way
    EXPECT_FALSE(door->PlayOver);
    EXPECT_EQ(door->entity().Get<eng::Sprite>()->image, "");

    Seconds(2.1);  // 4.1 s: stopped, the door plays
    EXPECT_FLOAT_EQ(X(), 38);
    EXPECT_NE(door->entity().Get<eng::Sprite>()->image, "");

    Seconds(1.35);  // 5.45 s: still stopped
    EXPECT_FLOAT_EQ(X(), 38);
    EXPECT_TRUE(door->PlayOver);

    Seconds(2.1);  // 7.55 s, about half way in time of the leaving: sine-in, well short of half way
    EXPECT_GT(X(), 38 + 10);
    EXPECT_LT(X(), 38 + 35);

    Seconds(1.85);  // 9.4 s
    EXPECT_TRUE(alive);
    Seconds(0.2);
    EXPECT_FALSE(alive);
}

TEST_F(IntroCarTest, SpinsTheFirstTwoWheelsTheWholeWayTo3000Degrees) {
    Drive();
    Seconds(4);  // half the time: the default out-quad easing is three quarters through
    EXPECT_NEAR(wheels[0]->transform().EulerAngles().z, 2250, 30);
    Seconds(4.1);
    EXPECT_FLOAT_EQ(wheels[0]->transform().EulerAngles().z, 3000);
    EXPECT_FLOAT_EQ(wheels[1]->transform().EulerAngles().z, 3000);
    EXPECT_EQ(wheels[2]->transform().EulerAngles().z, 0);
}

TEST_F(IntroCarTest, FewerThanTwoWheelsIsASetUpError) {
    EXPECT_THROW(Drive(1)->Start(), std::runtime_error);
}
