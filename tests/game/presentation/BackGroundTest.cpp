/*
 * Checks how a background layer moves with the player, one fixed step at a time. The layer reads
 * the player's position, Direction and RunSpeed, and moves only while the fight has begun and the
 * player is strictly inside the stretch given by dicstance. The tests set those inputs by hand and
 * measure the result with MoveOfOneStep.
 */
#include "game/presentation/BackGround.h"

#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

// A layer between x 10 and 50 and a player stand-in that never starts.
struct BackGroundTest : test::GameFixture {
    DataCenter* dc = Make("DataCenter")->Add<DataCenter>();
    Player* player = nullptr;
    eng::Entity* layer = Make("Skyline", {0, 2, 30});
    BackGround* bg = layer->Add<BackGround>();

    void SetUp() override {
        player = Make("Player", {20, -11, -5.5f})->Add<Player>();
        // Disabled so that the player's own update cannot overwrite the RunSpeed and Direction set
        // here.
        player->SetEnabled(false);
        player->RunSpeed = 7;
        player->Direction = {1, 0.5f, 0};
        bg->dicstance = {10, 50};
        DataBase::GameBegin = true;
    }
    /// The layer's move over one fixed step.
    eng::Vec3 MoveOfOneStep() {
        const eng::Vec3 before = layer->transform().Position();
        // A 1/60 s frame is shorter than the 0.02 s fixed step, so some frames contain no step.
        // Waiting for the counter to change measures exactly one.
        const uint64_t steps = world.Time().fixedStepCount;
        while (world.Time().fixedStepCount == steps) Frames(1);
        return layer->transform().Position() - before;
    }
};

}  // namespace

TEST_F(BackGroundTest, MovesThePlayersWayAtMovespeedOfItsRunSpeed) {
    const eng::Vec3 d = MoveOfOneStep();
    // The layer's default movespeed is 0.65, so one step is 0.02 * 7 * 0.65 = 0.091.
    EXPECT_NEAR(d.x, 0.02f * 7 * 0.65f, 1e-6);
    EXPECT_FLOAT_EQ(d.y, 0);  // depth walking does not move it
    EXPECT_FLOAT_EQ(d.z, 0);

    player->Direction = {-1, 0, 2};
    player->RunSpeed = 13;
    bg->movespeed = 0.5f;
    const eng::Vec3 back = MoveOfOneStep();
    EXPECT_NEAR(back.x, -0.02f * 13 * 0.5f, 1e-6);
    // Unlike y, the z part of Direction is passed on: 2 * 0.02 * 13 * 0.5 = 0.26.
    EXPECT_NEAR(back.z, 2 * 0.02f * 13 * 0.5f, 1e-6);
}

TEST_F(BackGroundTest, StandsStillOutsideTheStretchBeforeTheFightOrWithTheDirectionZero) {
    struct Case {
        const char* what;
        float playerX;
        bool begun;
        eng::Vec3 direction;
    } cases[] = {
        {"at the lower limit", 10, true, {1, 0, 0}},
        {"at the upper limit", 50, true, {1, 0, 0}},
        {"beyond", 60, true, {1, 0, 0}},
        {"before the fight", 20, false, {1, 0, 0}},
        {"direction zero", 20, true, {0, 0, 0}},
    };
    // Each case breaks a single condition and leaves the others met; the two limits themselves
    // count as outside.
    for (const Case& c : cases) {
        player->transform().SetPosition({c.playerX, -11, -5.5f});
        DataBase::GameBegin = c.begun;
        player->Direction = c.direction;
        EXPECT_EQ(MoveOfOneStep(), (eng::Vec3{0, 0, 0})) << c.what;
    }
}

TEST_F(BackGroundTest, MovesAlongItsOwnAxes) {
    // A quarter turn about z points the layer's own x axis along world y, so the same 0.091 shows
    // up in y.
    layer->transform().SetEulerAngles({0, 0, 90});
    const eng::Vec3 d = MoveOfOneStep();
    EXPECT_NEAR(d.x, 0, 1e-6);
    EXPECT_NEAR(d.y, 0.02f * 7 * 0.65f, 1e-6);
}
