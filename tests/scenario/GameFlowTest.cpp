// A run of the game as a user plays it, through the real runner: the start
// page, the stage's intro, the upgrade panel bought with an advert, the
// pause menu, a restart, and the way back to the start page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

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
    fs::path dir = fs::temp_directory_path() /
                   ("brawl-flow-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    int runs = 0;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays `script` from the start page with a fresh setting store; the report.
    nlohmann::json Play(const std::string& script, const std::string& flags = "") {
        const std::string n = std::to_string(++runs);
        const fs::path input = dir / ("script" + n + ".txt"), report = dir / ("report" + n + ".json");
        std::ofstream(input) << script;
        const std::string cmd = std::string(BRAWL_EXE) + " --headless --data '" + (dir / ("data" + n)).string() +
                                "' --input '" + input.string() + "' --report '" + report.string() + "' " + flags +
                                " >/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(report);
        return nlohmann::json::parse(in);
    }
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
    // The game stood still behind the advert for its 3 s of countdown.
    auto instant = Play(script + "200\n", "--ads instant");
    EXPECT_NEAR(instant["gameTime"].get<double>() - watched["gameTime"].get<double>(), 3.0, 2.5 / 60);

    auto pressed = Play(script + "1 click=AdvertWatch\n5\n", "--ads simulate");
    EXPECT_EQ(pressed["store"]["MaxHealth"], 400);
    auto skipped = Play(script + "1 click=AdvertSkip\n200\n", "--ads simulate");
    EXPECT_EQ(skipped["store"]["MaxHealth"], 200);
}

TEST_F(GameFlow, NothingUnderASimulatedAdvertCanBeClicked) {
    const fs::path input = dir / "under.txt";
    std::ofstream(input) << kToTheFight << kBuyHealth << "1 click=CloseCheatButton\n";
    const fs::path err = dir / "err.txt";
    const std::string cmd = std::string(BRAWL_EXE) + " --headless --ads simulate --data '" + (dir / "data").string() +
                            "' --input '" + input.string() + "' 2>'" + err.string() + "'";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2);
    std::stringstream said;
    said << std::ifstream(err).rdbuf();
    EXPECT_NE(said.str().find("under.txt:7"), std::string::npos) << said.str();
    EXPECT_NE(said.str().find("'CloseCheatButton' is under the advert on show"), std::string::npos) << said.str();
}
