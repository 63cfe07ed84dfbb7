// Whole stages played by the autoplay bot through the real runner.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/HeadlessRun.h"

namespace fs = std::filesystem;

namespace {

constexpr double kBandTop = -5.48;
constexpr double kBandBottom = -16.61432;

class Autoplay : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    nlohmann::json Play(const std::string& args) { return test::Play(dir, args); }
};

TEST_F(Autoplay, ClearsTheTestStageOnSeveralSeeds) {
    for (int seed : {1, 2, 3}) {
        auto r = Play("--scene TestPlayer --autoplay --frames 2400 --seed " + std::to_string(seed));
        ASSERT_FALSE(r["player"].is_null()) << seed;
        EXPECT_EQ(r["fighters"], 1) << seed;  // only the player is left
        EXPECT_EQ(r["store"]["MaxHealth"], 260) << seed;
        EXPECT_FALSE(r["flags"]["Playerdie"]) << seed;
        EXPECT_GE(r["player"]["y"].get<double>(), kBandBottom) << seed;
        EXPECT_LE(r["player"]["y"].get<double>(), kBandTop) << seed;
        EXPECT_TRUE(r["boss"].is_null()) << seed;
    }
}

TEST_F(Autoplay, PlaysTheSameForTheSameSeed) {
    const std::string args = "--scene TestPlayer --autoplay --frames 900 --seed 7";
    const auto first = Play(args);
    EXPECT_EQ(Play(args), first);
    // A different seed draws other chains and openers.
    EXPECT_NE(Play("--scene TestPlayer --autoplay --frames 900 --seed 8")["player"], first["player"]);
}

TEST_F(Autoplay, WarpPlacesThePlayer) {
    // Before the intro's knock (0.2 s in) the player does not move by itself.
    auto r = Play("--scene TestPlayer --warp 40 --frames 10");
    EXPECT_DOUBLE_EQ(r["player"]["x"].get<double>(), 40);
    EXPECT_DOUBLE_EQ(r["player"]["y"].get<double>(), -10);
}

TEST_F(Autoplay, ClearsTheBossArenaFromTheWarp) {
    if (!fs::exists(fs::path(BRAWL_CONTENT_DIR) / "scenes" / "Stage1.json")) GTEST_SKIP() << "no Stage1";
    for (int seed : {1, 2}) {
        const std::string s = " --seed " + std::to_string(seed);
        // Mid-fight: the boss is out and reported.
        auto mid = Play("--scene Stage1 --warp 500 --autoplay --frames 1500" + s);
        EXPECT_TRUE(mid["flags"]["boss"]) << seed;
        ASSERT_TRUE(mid["boss"].is_object()) << seed;
        EXPECT_GT(mid["boss"]["health"].get<double>(), 0) << seed;
        EXPECT_GE(mid["boss"]["x"].get<double>(), 480) << seed;

        auto end = Play("--scene Stage1 --warp 500 --autoplay --frames 18000" + s);
        EXPECT_TRUE(end["flags"]["bossdie"]) << seed;
        EXPECT_EQ(end["screen"], "stageclear") << seed;
        EXPECT_FALSE(end["flags"]["Playerdie"]) << seed;
        EXPECT_TRUE(end["boss"].is_null()) << seed;  // blown up
    }
}

}  // namespace

// The whole game as a player meets it: the start page, Play, every stretch
// of the street (traffic, football squad, court, motorbikes, minor enemies)
// and the boss, to the stage-clear screen.
TEST_F(Autoplay, PlaysFromTheStartPageThroughTheStreetToStageClear) {
    const std::string script = dir.Write("play.txt", "5\n1 click=PlayButton\n");
    for (int seed : {7, 18}) {
        auto r = Play("--autoplay --frames 18000 --input '" + script + "' --seed " + std::to_string(seed));
        EXPECT_EQ(r["scene"], "Stage1") << seed;
        EXPECT_EQ(r["screen"], "stageclear") << seed;
        EXPECT_TRUE(r["flags"]["bossdie"]) << seed;
        EXPECT_FALSE(r["flags"]["Playerdie"]) << seed;
        // It walked the street once, from its start to its end, and no further.
        EXPECT_LE(r["autoplay"]["furthest"].get<double>(), 542.55 + 1e-3) << seed;
        EXPECT_GE(r["player"]["x"].get<double>(), 503.05 - 1e-3) << seed;
    }
}

// The bot closes what a person would: the escape panel, the pause menu and
// the upgrade panel, opened by a player's keys and clicks mixed in.
TEST_F(Autoplay, ClosesThePanelsItFindsOpen) {
    struct Case {
        const char* what;
        const char* script;
    };
    for (const Case& c : {Case{"escape panel", "500\n1 esc\n120\n"}, Case{"pause menu", "500\n1 click=PauseButton\n120\n"},
                          Case{"upgrade panel", "500\n1 click=CheatButton\n120\n"}}) {
        for (const char* profile : {"", " human"}) {
            const std::string script = dir.Write("panel.txt", c.script);
            auto r = Play("--scene Stage1 --autoplay" + std::string(profile) + " --input '" + script + "'");
            EXPECT_EQ(r["screen"], "none") << c.what << profile;
            EXPECT_EQ(r["timeScale"], 1) << c.what << profile;
            EXPECT_EQ(r["autoplay"]["profile"], *profile ? "human" : "sharp");
        }
    }
}

// Against the football squad the bot hits the ball, which flies into the
// footballers hovering out of reach: the squad falls and only the ball is left.
TEST_F(Autoplay, BeatsTheFootballSquadThroughTheBall) {
    for (int seed : {1, 2}) {
        auto r = Play("--scene TestFootball --autoplay --frames 3600 --seed " + std::to_string(seed));
        EXPECT_EQ(r["fighters"], 2) << seed;  // the player and the ball
        EXPECT_FALSE(r["flags"]["Playerdie"]) << seed;
    }
}
