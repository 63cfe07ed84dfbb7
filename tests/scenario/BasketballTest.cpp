// The street court as its test scene plays it: through the real runner it
// hurts a player who stands in it and falls to one who fights; in-process,
// a long stay in it keeps the ball in play and piles nothing up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Entity.h"
#include "game/enemies/篮球.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"
#include "tests/support/HeadlessRun.h"

namespace {

class BasketballRun : public ::testing::Test {
protected:
    test::ScratchFolder dir;
    nlohmann::json Play(const std::string& args) { return test::Play(dir, "--scene TestBasketball " + args); }
};

TEST_F(BasketballRun, SlamsAPlayerWhoStandsInTheCourt) {
    auto r = Play("--frames 900");
    EXPECT_LT(r["player"]["health"].get<double>(), 196.0);  // what it has after its intro
    EXPECT_GE(r["sounds"]["拍篮球"].get<int>(), 5);
    EXPECT_GE(r["sounds"]["爆炸碎石"].get<int>(), 1);
    EXPECT_EQ(r["fighters"], 4);  // the player and three ballers: nobody beaten
}

TEST_F(BasketballRun, FallsToAPlayerWhoFightsWhereverTheBallGoes) {
    const std::string script = std::string(BRAWL_TEST_DATA_DIR) + "/scripts/BasketballBeatTheCourt.txt";
    auto r = Play("--input " + script);
    EXPECT_FALSE(r["flags"]["Playerdie"]);
    EXPECT_GT(r["player"]["health"].get<double>(), 0.0);
    EXPECT_EQ(r["fighters"], 1) << "only the player is left";
}

// ---- Soundness ----

struct BasketballStay : test::GameFixture {
    int Live() const {
        int n = 0;
        world.ForEachEntity([&](const eng::Entity& e) { n += e.IsDestroying() ? 0 : 1; });
        return n;
    }
};

TEST_F(BasketballStay, AMinuteUnderTheBallKeepsItInPlayAndPilesNothingUp) {
    LoadScene("TestBasketball");
    Frames(1);
    Player* p = Player::instance.Get();
    ASSERT_NE(p, nullptr);
    // Walk in, then stand and take it without end.
    Script("185\n120 h=1\n");
    Seconds(6);
    p->health = p->MaxHealth = 1e6f;
    const int settled = Live();
    const int bouncesBefore = Plays(篮球::kBounceSound);

    for (int i = 0; i < 6; ++i) {
        Seconds(10);
        p->transform().SetPosition({232, -11.3f, -5.65f});  // back under the ball after each knock-back
        EXPECT_LE(Live(), settled + 30) << "after " << (i + 1) * 10 << " s";
    }
    EXPECT_GE(Plays(篮球::kBounceSound) - bouncesBefore, 30) << "the ball kept flying";
    EXPECT_EQ(DataBase::DC->Players.size(), 3u);
    // Every baller is free again between slams: none is left held.
    eng::Entity* ballEntity = nullptr;
    world.ForEachEntity([&](eng::Entity& e) {
        if (e.Get<篮球>()) ballEntity = &e;
    });
    ASSERT_NE(ballEntity, nullptr);
    const 篮球* ball = ballEntity->Get<篮球>();
    for (int i = 0; i < 600 && ball->iscd; ++i) Frames(1);
    for (const auto& ref : DataBase::DC->Players) {
        if (const eng::Entity* e = ref.Get()) {
            EXPECT_FALSE(e->Get<Base>()->isstop) << e->Name();
        }
    }
}

}  // namespace
