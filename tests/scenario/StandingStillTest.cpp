// A player who walks into the boss arena and then does nothing is beaten, and
// the game-over screen's Restart gives a fresh stage.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/HeadlessRun.h"

namespace {

class StandingStill : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    nlohmann::json Play(const std::string& script) {
        return test::Play(dir, "--scene Stage1 --warp 500 --seed 1 --input '" + dir.Write("in.txt", script) + "'");
    }
};

// Wait out the intro, walk right until the boss shows, then stand still.
constexpr const char* kWalkIn = "240\n400 h=1\n";

}  // namespace

TEST_F(StandingStill, IsBeatenAndRestartGivesAFreshStage) {
    auto beaten = Play(std::string(kWalkIn) + "15000\n");
    EXPECT_TRUE(beaten["flags"]["boss"]);
    EXPECT_TRUE(beaten["flags"]["Playerdie"]);
    EXPECT_FALSE(beaten["flags"]["bossdie"]);
    EXPECT_EQ(beaten["screen"], "gameover");
    EXPECT_EQ(beaten["timeScale"], 0);

    auto again = Play(std::string(kWalkIn) + "15000\n1 click=GameOverRestartButton\n60\n");
    EXPECT_EQ(again["scene"], "Stage1");
    EXPECT_EQ(again["screen"], "none");
    EXPECT_EQ(again["timeScale"], 1);
    for (const char* flag : {"GameBegin", "Playerdie", "boss", "bossdie"}) EXPECT_FALSE(again["flags"][flag]) << flag;
    EXPECT_TRUE(again["player"].is_null());  // the intro runs again
}
