// The football squad's test scene played as a user would: through the runner
// with a script that fights it, and in the game loop over a long stay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/enemies/football.h"
#include "game/enemies/footboy.h"
#include "tests/game/GameFixture.h"
#include "tests/support/HeadlessRun.h"

namespace {

const std::string kBeatScript = std::string(BRAWL_TEST_DATA_DIR) + "/scripts/FootballBeatTheSquad.txt";

TEST(FootballSquad, ScriptedFightBeatsTheSquadThroughTheRunner) {
    const test::ScratchFolder dir;
    const nlohmann::json r = test::Play(dir, "--scene TestFootball --input '" + kBeatScript + "'");
    ASSERT_TRUE(r.is_object());

    EXPECT_FALSE(r["flags"]["Playerdie"]);
    const double health = r["player"]["health"].get<double>();
    EXPECT_LT(health, 200) << "the ball's smashes land";
    EXPECT_GT(health, 0);
    EXPECT_GE(r["sounds"]["释放魔法火焰术2"].get<int>(), 4);
    // The four footballers are gone; the player and the ball are left.
    EXPECT_EQ(r["fighters"], 2);
}

class FootballSquadLoop : public test::GameFixture {
protected:
    void SetUp() override { LoadScene("TestFootball"); }

    int Entities() const {
        int n = 0;
        world.ForEachEntity([&](const eng::Entity& e) { n += e.IsDestroying() ? 0 : 1; });
        return n;
    }
    football* Ball() const { return world.Find("足球")->Get<football>(); }
    void PlayFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        Script(text.str());
    }
};

TEST_F(FootballSquadLoop, BeatenSquadLeavesTheBallIdleForGood) {
    PlayFile(kBeatScript);
    Seconds(62);
    football* ball = Ball();
    ASSERT_TRUE(ball->over);
    const int seals = Plays(football::kSealSound);
    const float health = Player::instance->health;
    Seconds(20);
    EXPECT_EQ(Plays(football::kSealSound), seals);
    EXPECT_FLOAT_EQ(Player::instance->health, health);
}

TEST_F(FootballSquadLoop, LongStayNeitherStallsNorPilesUp) {
    // Walk up to the squad and take what comes.
    Script("200\n150 h=1\n");
    Seconds(20);
    for (const char* name : {"football1", "football2", "football3", "football4"})
        EXPECT_TRUE(world.Find(name)->Get<footboy>()->Hovering()) << name;
    const int early = Entities();
    int most = early;
    int seals = Plays(football::kSealSound);
    for (int i = 0; i < 8; ++i) {
        Seconds(10);
        most = std::max(most, Entities());
        // Still attacking while the player stays in reach.
        if (Player::instance->transform().Position().x < football::kPlayerXLimit - 5) {
            EXPECT_GT(Plays(football::kSealSound), seals) << "after " << 20 + 10 * (i + 1) << " s";
        }
        seals = Plays(football::kSealSound);
    }
    EXPECT_LE(most, early + 12) << "effects are removed as fast as they come";
    EXPECT_LT(Player::instance->health, 200);
}

}  // namespace
