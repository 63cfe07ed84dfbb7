// carSpawn: when cars come, how each starts, and the road men's blockade.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/enemies/Car.h"
#include "game/enemies/carSpawn.h"
#include "tests/game/enemies/TrafficWorld.h"

namespace {

class CarSpawnTest : public test::TrafficWorld {
protected:
    carSpawn* Spawner() const { return world.Find("Road")->Get<carSpawn>(); }
};

TEST_F(CarSpawnTest, SendsCarsOnlyWhileTheStageRunsAndThePlayerIsBefore187) {
    struct Case {
        bool begun;
        float x;
        bool cars;
    };
    // The limit is exclusive: 186.9 still brings cars, 187 does not.
    for (const Case& c : {Case{true, 186.9f, true}, Case{true, 187, false}, Case{true, 300, false},
                          Case{false, 100, false}}) {
        SCOPED_TRACE(c.x);
        DataBase::Reset();
        BuildRoad();
        StandIn({c.x, -10, -5});
        // StandIn has just set this to true, so the case's own value must be written after it.
        DataBase::GameBegin = c.begun;
        // Outlasts the longest wait of seven seconds, so a late first check would be caught too.
        Seconds(10);
        EXPECT_EQ(Cars().empty(), !c.cars);
    }
}

TEST_F(CarSpawnTest, ANewCarStandsSmallOnTheFirstStopWithItsWholeRoute) {
    BuildRoad();
    StandIn({100, -10, -5});
    Frames(2);
    std::vector<Car*> cars = Cars();
    ASSERT_EQ(cars.size(), 1u);  // the first check is made at once
    Car* car = cars[0];
    EXPECT_EQ(car->transform().Parent(), world.Find("Road"));
    EXPECT_NEAR(car->transform().LocalScale().y, carSpawn::kFarScale, 1e-6);
    EXPECT_EQ(car->CarSpawn.Get(), Spawner());
    const std::set<std::string> pictures{"car_red", "car_blue", "car_taxi"};
    EXPECT_TRUE(pictures.count(car->entity().Get<eng::Sprite>()->image));
    // Four stops, then the points P1 to P4, all in world space. P1, for example, is the road's
    // (120, -7, -3.5) plus its local (-8, -2, -1), which gives (112, -9, -4.5).
    const std::vector<eng::Vec3> route{{120, -7, -3.5}, {118, -7, -3.5}, {116, -7, -3.5}, {114, -7, -3.5},
                                       {112, -9, -4.5}, {90, -10, -5},   {110, -10, -5},  {108, -22, -10.5}};
    ASSERT_EQ(car->points.size(), route.size());
    for (size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(eng::Vec3::Distance(car->points[i], route[i]), 0, 1e-4);
    }
    EXPECT_NEAR(eng::Vec3::Distance(car->transform().Position(), route[0]), 0, 1e-4);
}

TEST_F(CarSpawnTest, WaitsOneToSevenWholeSecondsBetweenChecks) {
    BuildRoad();
    StandIn({100, -10, -5});
    std::vector<eng::Ref<eng::Entity>> seen;
    std::vector<double> made;
    // This is 150 s at 60 frames a second. Even with waits of seven seconds throughout, more than
    // 20 cars would come.
    for (int i = 0; i < 60 * 150; ++i) {
        Frames(1);
        for (Car* c : Cars()) {
            bool known = false;
            for (const auto& r : seen) known = known || r == &c->entity();
            if (known) continue;
            seen.emplace_back(&c->entity());
            made.push_back(Now());
        }
    }
    ASSERT_GE(made.size(), 20u);
    EXPECT_LT(made[0], 0.05);
    std::set<long> gaps;
    for (size_t i = 1; i < made.size(); ++i) {
        const double gap = made[i] - made[i - 1];
        // The tolerance is a little over one frame, since a wait can only end on a frame.
        EXPECT_NEAR(gap, std::round(gap), 0.02) << i;
        gaps.insert(std::lround(gap));
    }
    EXPECT_GE(*gaps.begin(), 1);
    EXPECT_LE(*gaps.rbegin(), 7);
    // Five different lengths out of the seven possible show that the wait really varies.
    EXPECT_GE(gaps.size(), 5u);
}

TEST_F(CarSpawnTest, TheWayIsFreeOnceAnyRoadManIsGone) {
    BuildRoad();
    EXPECT_FALSE(Spawner()->WayFree());
    world.Destroy(world.Find("Man B"));
    Frames(1);
    EXPECT_TRUE(Spawner()->WayFree());
    Spawner()->roadmans.clear();
    EXPECT_FALSE(Spawner()->WayFree());  // nobody listed: blocked for good
}

TEST_F(CarSpawnTest, RefusesAnIncompleteSetUp) {
    struct Case {
        const char* from;
        const char* to;
    };
    // In turn: no pictures, no car template, an effect in place of the car, and a missing route
    // point.
    for (const Case& c : {Case{R"(["car_red", "car_blue", "car_taxi"])", "[]"},
                          Case{R"({ "template": "Car" })", "null"},
                          Case{R"({ "template": "Car" })", R"({ "template": "attackfx4" })"},
                          Case{R"({ "ref": "Road/P3" })", "null"}}) {
        SCOPED_TRACE(c.to);
        DataBase::Reset();
        // Loading and the first frame are both inside, so the refusal may come from either.
        EXPECT_THROW(
            {
                BuildRoad(c.from, c.to);
                Frames(1);
            },
            std::exception);
    }
}

}  // namespace
