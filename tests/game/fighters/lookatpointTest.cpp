#include "game/fighters/lookatpoint.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/player/Player.h"
#include "game/presentation/MyCamera.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

// A look point at x 100 and a player stand-in that never starts, moved by hand.
struct LookAtPointTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
    eng::Entity* camEntity = Make("Main Camera", {0, -8, -10});
    MyCamera* cam = nullptr;
    Player* player = nullptr;
    lookatpoint* point = Make("LookPoint", {100, -11, 0})->Add<lookatpoint>();

    void SetUp() override {
        camEntity->Add<eng::Camera>();
        cam = camEntity->Add<MyCamera>();
        player = Make("Player", {90, -11, -5.5f})->Add<Player>();
        player->SetEnabled(false);
        DataBase::GameBegin = true;
    }

    /// Puts the player at x and runs frames until one more fixed step has run.
    void StepAt(float x) {
        player->transform().SetPosition({x, -11, -5.5f});
        const uint64_t before = world.Time().fixedStepCount;
        while (world.Time().fixedStepCount == before) Frames(1);
    }
    bool Holding() const { return cam->lookpos == point->transform().Position(); }
};

}  // namespace

TEST_F(LookAtPointTest, HoldsFromJustPastUntilElevenPastThenLetsGoForGood) {
    cam->lookpos = {7, 7, 7};  // what an earlier point left
    StepAt(100);
    EXPECT_EQ(cam->lookpos, (eng::Vec3{7, 7, 7}));  // at the point: nothing
    EXPECT_FLOAT_EQ(point->distance, 0);

    StepAt(105);
    EXPECT_TRUE(Holding());
    EXPECT_FLOAT_EQ(point->distance, 5);

    StepAt(110.9f);
    EXPECT_TRUE(Holding());

    StepAt(111);
    EXPECT_EQ(cam->lookpos, (eng::Vec3{0, 0, 0}));
    EXPECT_TRUE(point->Spent());

    // Walking back does not re-arm a spent point.
    cam->lookpos = {7, 7, 7};
    StepAt(105);
    EXPECT_EQ(cam->lookpos, (eng::Vec3{7, 7, 7}));
    EXPECT_FLOAT_EQ(point->distance, 5);
}

TEST_F(LookAtPointTest, ThePlayerLeftOfThePointChangesNothing) {
    cam->lookpos = {7, 7, 7};
    StepAt(80);
    EXPECT_EQ(cam->lookpos, (eng::Vec3{7, 7, 7}));
    EXPECT_FLOAT_EQ(point->distance, 20);
    EXPECT_FALSE(point->Spent());
}

TEST_F(LookAtPointTest, ThePlayerFarPastSpendsItOnTheFirstStep) {
    StepAt(150);
    EXPECT_TRUE(point->Spent());
    EXPECT_EQ(cam->lookpos, (eng::Vec3{0, 0, 0}));
}

TEST_F(LookAtPointTest, DoesNothingBeforeTheFightBegins) {
    DataBase::GameBegin = false;
    StepAt(105);
    EXPECT_EQ(cam->lookpos, (eng::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(point->distance, 0);
    StepAt(150);
    EXPECT_FALSE(point->Spent());
}
