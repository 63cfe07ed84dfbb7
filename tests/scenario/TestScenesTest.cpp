// The shipped test scenes played through the real runner, as a user would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/HeadlessRun.h"

namespace {

class TestScenes : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    nlohmann::json Play(const std::string& args) { return test::Play(dir, args); }
};

}  // namespace

TEST_F(TestScenes, TestWorldClockReadsSixAfter330Frames) {
    auto r = Play("--scene TestWorld --frames 330");
    EXPECT_EQ(r["gameClock"], 6);
    EXPECT_EQ(r["frames"], 330);
}

TEST_F(TestScenes, WalkingRightAndPunchingKillsAndRewards) {
    const std::string script = std::string(BRAWL_TEST_DATA_DIR) + "/scripts/TestPlayerWalkAndPunch.txt";
    auto r = Play("--scene TestPlayer --input " + script);
    ASSERT_FALSE(r["player"].is_null());
    EXPECT_TRUE(r["flags"]["GameBegin"]);
    const int killed = 4 - r["fighters"].get<int>();  // three thugs and the player start in the list
    EXPECT_GE(killed, 1);
    EXPECT_EQ(r["store"]["MaxHealth"], 200 + 20 * killed);
    EXPECT_NEAR(r["store"]["PlayerPower"].get<double>(), 1.0 + 0.1 * killed, 1e-4);
    EXPECT_EQ(r["player"]["maxHealth"], 200 + 20 * killed);
    EXPECT_GT(r["player"]["x"].get<double>(), 10.0);  // it walked
}
