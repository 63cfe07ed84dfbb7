// A run of the game as a user plays it, through the real runner: the start
// page, the stage's intro, the upgrade panel bought with an advert, the
// pause menu, a restart, and the way back to the start page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/HeadlessRun.h"

namespace {

// Frames of 1/60 s. Play can be pressed once the start page has started;
// the stage then opens on the next frame, makes the player 4.4 s in, and
// the player takes input 3 s after that: 8 s covers it.
constexpr const char* kToTheFight =
    "5\n"
    "1 click=PlayButton\n"
    "480\n";
constexpr const char* kBuyHealth =
    "1 click=CheatButton\n"
    "1 click=AddHealthButton\n"
    "10\n";
constexpr const char* kPause =
    "1 click=PauseButton\n"
    "10\n";
constexpr const char* kRestart =
    "1 click=RestartButton\n"
    "30\n";

class GameFlow : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    int scripts = 0;

    // Plays `script` from the start page with a fresh setting store; the report.
    nlohmann::json Play(const std::string& script, const std::string& flags = "") {
        return test::Play(dir, "--input '" + Script(script) + "' " + flags);
    }
    std::string Script(const std::string& text) { return dir.Write("script" + std::to_string(++scripts) + ".txt", text); }
    static bool Asked(const nlohmann::json& r, const std::string& method) {
        const auto& calls = r["hostCalls"];
        return std::find(calls.begin(), calls.end(), method) != calls.end();
    }
    static void ExpectFlagsClear(const nlohmann::json& r) {
        for (const char* flag : {"GameBegin", "Playerdie", "boss", "bossdie"}) EXPECT_FALSE(r["flags"][flag]) << flag;
    }
};

}  // namespace

TEST_F(GameFlow, PlayBuyHealthPauseAndRestart) {
    std::string script = std::string(kToTheFight) + kBuyHealth;
    auto bought = Play(script);
    EXPECT_EQ(bought["scene"], "Stage1");
    EXPECT_EQ(bought["store"]["MaxHealth"], 400);
    ASSERT_FALSE(bought["player"].is_null());
    EXPECT_EQ(bought["player"]["maxHealth"], 400);
    EXPECT_TRUE(Asked(bought, "AddHealthVideo"));
    EXPECT_EQ(bought["screen"], "none");

    script += kPause;
    auto paused = Play(script);
    EXPECT_EQ(paused["screen"], "pause");
    EXPECT_EQ(paused["timeScale"], 0);
    EXPECT_EQ(paused["hostCalls"].back(), "PauseAD");

    script += kRestart;
    auto restarted = Play(script);
    EXPECT_EQ(restarted["scene"], "Stage1");
    ExpectFlagsClear(restarted);  // half a second in: the new player is not out yet
    EXPECT_TRUE(restarted["player"].is_null());
    EXPECT_EQ(restarted["screen"], "none");
    EXPECT_EQ(restarted["timeScale"], 1);
    EXPECT_EQ(restarted["gameClock"], 1);
    EXPECT_EQ(restarted["hostCalls"].back(), "RestartAD");
    EXPECT_EQ(restarted["store"]["MaxHealth"], 400);  // the upgrade outlives the restart

    // And the fresh stage plays out its intro as the first did.
    auto again = Play(script + "480\n");
    ASSERT_FALSE(again["player"].is_null());
    EXPECT_EQ(again["player"]["maxHealth"], 400);
    EXPECT_TRUE(again["flags"]["GameBegin"]);
}

TEST_F(GameFlow, LeavingForTheStartPageAndPlayingAgainStartsClean) {
    const std::string script = std::string(kToTheFight) +
                               "1 esc\n"                  // the escape panel, frozen
                               "1 click=EscapeButton\n"   // leave
                               "5\n"
                               "1 click=PlayButton\n"
                               "30\n";
    auto r = Play(script);
    EXPECT_EQ(r["scene"], "Stage1");
    ExpectFlagsClear(r);
    EXPECT_TRUE(r["player"].is_null());
    EXPECT_EQ(r["screen"], "none");
    EXPECT_EQ(r["timeScale"], 1);
}

TEST_F(GameFlow, AdvertModes) {
    const std::string script = std::string(kToTheFight) + kBuyHealth;
    auto off = Play(script, "--ads off");  // asked for, never answered
    EXPECT_TRUE(Asked(off, "AddHealthVideo"));
    EXPECT_EQ(off["store"]["MaxHealth"], 200);

    auto simulated = Play(script, "--ads simulate");  // the overlay counts down in real time
    EXPECT_EQ(simulated["store"]["MaxHealth"], 200);
    auto watched = Play(script + "200\n", "--ads simulate");
    EXPECT_EQ(watched["store"]["MaxHealth"], 400);
    // The open panel holds the game still, under the advert's 3 s of
    // countdown as without it.
    auto instant = Play(script + "200\n", "--ads instant");
    EXPECT_NEAR(instant["gameTime"].get<double>() - watched["gameTime"].get<double>(), 0, 0.5 / 60);

    auto pressed = Play(script + "1 click=AdvertWatch\n5\n", "--ads simulate");
    EXPECT_EQ(pressed["store"]["MaxHealth"], 400);
    auto skipped = Play(script + "1 click=AdvertSkip\n200\n", "--ads simulate");
    EXPECT_EQ(skipped["store"]["MaxHealth"], 200);
}

TEST_F(GameFlow, NothingUnderASimulatedAdvertCanBeClicked) {
    const std::string input = dir.Write("under.txt", std::string(kToTheFight) + kBuyHealth + "1 click=CloseCheatButton\n");
    const test::RunResult r = test::RunHeadless(dir, "--ads simulate --input '" + input + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("under.txt:7"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'CloseCheatButton' is under the advert on show"), std::string::npos) << r.err;
}
