// Car: the route a car drives and its two endings.

#include <gtest/gtest.h>

#include "engine/scene/Template.h"
#include "game/enemies/Car.h"
#include "tests/game/enemies/TrafficWorld.h"

namespace {

class CarTest : public test::TrafficWorld {
protected:
    /// The first car of the road, once the stage is running.
    Car* FirstCar() {
        BuildRoad();
        StandIn({100, -10, -5});
        Frames(2);
        auto cars = Cars();
        return cars.empty() ? nullptr : cars[0];
    }
    static float Dist(const Car* c, eng::Vec3 p) { return eng::Vec3::Distance(c->transform().Position(), p); }
};

TEST_F(CarTest, StandsThenDrivesTheFarStopsThenComesCloseAndCrashesIntoTheRoadMen) {
    Car* car = FirstCar();
    ASSERT_NE(car, nullptr);
    eng::Ref<eng::Entity> alive(&car->entity());
    const double t0 = Now();
    auto until = [&](double t) { Seconds(t0 + t - Now()); };

    until(2.9);
    EXPECT_LT(Dist(car, car->points[0]), 1e-4);  // the first leg is a stand
    until(9);
    EXPECT_LT(Dist(car, car->points[2]), 0.08);
    EXPECT_NEAR(car->transform().LocalScale().x, carSpawn::kFarScale, 1e-6);
    until(12.1);
    EXPECT_NEAR(car->transform().LocalScale().x, Car::kNearScale, 1e-6);  // enlarged once at stop 3
    EXPECT_EQ(Plays("1_sound_trucks_moving"), 0);
    until(14);
    EXPECT_LT(Dist(car, car->points[4]), 0.1);
    until(14.5);  // linear to the test stop: half way at half time
    EXPECT_LT(Dist(car, (car->points[4] + car->points[6]) * 0.5f), 0.2);
    EXPECT_EQ(Plays("1_sound_trucks_moving"), 1);
    EXPECT_EQ(CountNamed("attackfx4"), 0);

    until(15.3);
    EXPECT_EQ(CountNamed("attackfx4"), 1);
    EXPECT_EQ(Plays(kHit), 1);
    until(16);
    EXPECT_GT(car->transform().EulerAngles().z, 360);  // spinning the whole way, not the short one
    until(16.95);
    ASSERT_NE(alive, nullptr);
    EXPECT_LT(Dist(car, car->points[7]), 0.1);
    until(17.1);
    EXPECT_EQ(alive, nullptr);
}

TEST_F(CarTest, DrivesPastWithoutACrashOnceARoadManHasGone) {
    Car* car = FirstCar();
    ASSERT_NE(car, nullptr);
    eng::Ref<eng::Entity> alive(&car->entity());
    world.Destroy(world.Find("Man A"));
    Seconds(16.9);
    ASSERT_NE(alive, nullptr);
    EXPECT_LT(Dist(car, car->points[5]), 0.1);
    EXPECT_EQ(CountNamed("attackfx4"), 0);
    EXPECT_EQ(Plays(kHit), 0);
    EXPECT_EQ(car->transform().EulerAngles().z, 0);
    Seconds(0.2);
    EXPECT_EQ(alive, nullptr);
}

TEST_F(CarTest, WithoutARouteItStaysWhereItIs) {
    BuildTraffic();
    eng::Entity* e = Spawn("Car", {5, -8, -4});
    e->Get<Car>()->Move();
    Seconds(20);
    EXPECT_EQ(e->transform().Position().x, 5);
    EXPECT_FALSE(e->IsDestroying());
}

}  // namespace
