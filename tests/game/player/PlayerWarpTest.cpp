// The --warp jump: the player is placed once it exists, on its depth band.

#include <gtest/gtest.h>

#include "game/player/DepthBand.h"
#include "game/player/Player.h"
#include "game/player/PlayerWarp.h"
#include "tests/game/GameFixture.h"

namespace {

struct PlayerWarpTest : test::GameFixture {};

TEST_F(PlayerWarpTest, WaitsForThePlayerThenPlacesItOnceKeepingItsDepth) {
    PlayerWarp warp(40);
    EXPECT_FALSE(warp.Apply());  // nothing loaded yet
    LoadScene("TestPlayer");
    EXPECT_FALSE(warp.Apply());  // built, but the player starts in the first frame
    Frames(1);
    ASSERT_TRUE(warp.Apply());
    Player& p = *Player::instance.Get();
    EXPECT_FLOAT_EQ(p.transform().Position().x, 40);
    EXPECT_FLOAT_EQ(p.transform().Position().y, -10);
    EXPECT_FLOAT_EQ(p.transform().Position().z, -5);

    // Once only: a player moved afterwards stays where it went.
    p.transform().SetPosition({12, -10, -5});
    EXPECT_TRUE(warp.Apply());
    EXPECT_FLOAT_EQ(p.transform().Position().x, 12);
    Frames(5);
    EXPECT_FLOAT_EQ(p.Ground_y, -10);
}

struct BandCase {
    float y;
    float placed;
};

class PlayerWarpBand : public test::GameFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(PlayerWarpBand, PullsTheDepthInsideTheBand) {
    LoadScene("TestPlayer");
    Frames(1);
    Player& p = *Player::instance.Get();
    const float y = GetParam().y;
    p.transform().SetPosition({0, y, y * 0.5f});
    PlayerWarp::Place(p, 500);
    EXPECT_FLOAT_EQ(p.transform().Position().x, 500);
    EXPECT_FLOAT_EQ(p.transform().Position().y, GetParam().placed);
    EXPECT_FLOAT_EQ(p.transform().Position().z, GetParam().placed * 0.5f);  // drawn at its new depth at once
    EXPECT_FLOAT_EQ(p.Ground_y, GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(Depths, PlayerWarpBand,
                         ::testing::Values(BandCase{-10, -10}, BandCase{-2, DepthBand::kTop},
                                           BandCase{-20, DepthBand::kBottom}, BandCase{DepthBand::kTop, DepthBand::kTop}));

}  // namespace
