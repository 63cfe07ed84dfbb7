// The shipped test scenes played through the real runner, as a user would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

class TestScenes : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("brawl-scenario-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json Play(const std::string& args) {
        const fs::path report = dir / "r.json";
        const std::string cmd = std::string(BRAWL_EXE) + " --headless --data '" + (dir / "data").string() +
                                "' --report '" + report.string() + "' " + args + " >/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(report);
        return nlohmann::json::parse(in);
    }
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
