/*
 * Checks how the map bounds are derived from the main camera at each fixed step. The camera starts
 * at x 100 and the bounds object at (3, 3, 3), so a result shows which of them it came from. The
 * edges are stored values, so a test must run frames before it reads them.
 */
#include "game/world/MapCenter.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/game/GameFixture.h"

namespace {

struct MapCenterTest : test::GameFixture {
    eng::Entity* cam = Make("Main Camera", {100, 5, -10});
    MapCenter* bounds = nullptr;

    void SetUp() override {
        cam->Add<eng::Camera>();
        bounds = Make("MapCenter", {3, 3, 3})->Add<MapCenter>();
    }
};

}  // namespace

TEST_F(MapCenterTest, BoundsAreZeroUntilTheFirstFixedStep) {
    EXPECT_EQ(bounds->Left, 0);
    EXPECT_EQ(bounds->Right, 0);
    EXPECT_EQ(bounds->Top, 0);
    EXPECT_EQ(bounds->Bottom, 0);
}

TEST_F(MapCenterTest, FollowsTheMainCameraEachFixedStep) {
    Frames(2);  // the second frame holds the first fixed step
    ASSERT_GE(world.Time().fixedStepCount, 1u);
    eng::Vec3 p = bounds->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 100);
    // The camera's height of 5 less 4.69 gives 0.31. The edges then lie 10 to either side, 7 above
    // and 4 below.
    EXPECT_FLOAT_EQ(p.y, 0.31f);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(bounds->Left, 90);
    EXPECT_FLOAT_EQ(bounds->Right, 110);
    EXPECT_FLOAT_EQ(bounds->Top, 7.31f);
    EXPECT_FLOAT_EQ(bounds->Bottom, -3.69f);

    cam->transform().SetPosition({120, 5, -10});
    Frames(2);
    EXPECT_FLOAT_EQ(bounds->Left, 110);
    EXPECT_FLOAT_EQ(bounds->Right, 130);
}

TEST_F(MapCenterTest, StaysPutWithoutAMainCamera) {
    cam->SetActive(false);
    Frames(3);
    EXPECT_EQ(bounds->transform().Position(), (eng::Vec3{3, 3, 3}));
    EXPECT_EQ(bounds->Left, 0);
}
