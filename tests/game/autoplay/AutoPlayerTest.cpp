// The autoplay bot on small stages built from the player's test stage: it
// clears the three thugs, stays on the depth band, fetches kits only when low,
// carries and throws props, backs off when hurt, and fights the boss only
// while a hit can do damage and will not make it dodge.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "game/autoplay/AutoPlayer.h"
#include "game/fighters/Base.h"
#include "game/player/DepthBand.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr int kIntroFrames = 190;  // the player's 3 s intro, and a little

// The player's test stage with its thugs swapped for `extra` entities.
std::string StageWith(const nlohmann::json& extra, bool keepThugs = false) {
    std::ifstream in(test::GameFixture::ContentRoot() / "scenes" / "TestPlayer.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& e : scene["entities"])
        if (keepThugs || e.value("template", "") != "Enemy") kept.push_back(e);
    for (const auto& e : extra) kept.push_back(e);
    scene["entities"] = kept;
    // Explosions, fire fists and shock waves come from the catalogue.
    for (auto& e : scene["entities"])
        if (e.value("name", "") == "DataCenter")
            for (const char* fx : {"爆炸", "火拳", "拳头火", "黄环", "波"})
                e["components"][0]["allFx"].push_back({{"template", fx}});
    return scene.dump();
}

nlohmann::json Thug(const std::string& name, float x, float y) {
    return {{"template", "Enemy"}, {"name", name}, {"position", {x, y, y * 0.5f}}};
}

// A fighter without a brain: it stands where it is put.
nlohmann::json StillFighter(const std::string& name, float x, float y, float health) {
    return {{"name", name},
            {"tag", "Enemy"},
            {"position", {x, y, y * 0.5f}},
            {"components",
             {{{"type", "Sprite"}, {"image", ""}},
              {{"type", "Animator"}, {"controller", "Enemy"}},
              {{"type", "EnemyBase"}, {"health", health}},
              {{"type", "ActiveBase"}}}}};
}

class BotFixture : public test::GameFixture {
protected:
    explicit BotFixture(uint64_t seed = 1) : GameFixture(seed), seed_(seed) {}
    ~BotFixture() override {
        if (bot) world.Inputs().RemoveSource(&*bot);
    }

    void StartBot(AutoPlayer::Profile profile = AutoPlayer::Profile::Sharp()) {
        bot.emplace(seed_, profile);
        world.Inputs().AddSource(&*bot);
    }
    Player& P() { return *Player::instance.Get(); }
    int ThugsLeft() const { return static_cast<int>(DataBase::AllEnemy().size()) - 1; }
    bool Held(eng::Key k) { return world.Inputs().GetKey(k); }

    std::optional<AutoPlayer> bot;

private:
    uint64_t seed_;
};

// ---- The test stage, seed by seed ----

class BotOnTestPlayer : public BotFixture, public ::testing::WithParamInterface<uint64_t> {
protected:
    BotOnTestPlayer() : BotFixture(GetParam()) {}
};

TEST_P(BotOnTestPlayer, KillsTheThreeThugsInBoundedTimeWithoutLeavingTheBand) {
    // The thugs wander off the band and back; 40 s covers the slow seeds with room.
    constexpr int kLimit = 60 * 40;
    LoadScene("TestPlayer");
    StartBot();
    int frame = 0;
    float lowest = 0, highest = -100;
    for (; frame < kLimit && (frame < 2 || ThugsLeft() > 0); ++frame) {
        Frames(1);
        if (Player* p = Player::instance.Get()) {
            lowest = std::min(lowest, p->transform().Position().y);
            highest = std::max(highest, p->transform().Position().y);
        }
    }
    EXPECT_EQ(ThugsLeft(), 0) << "after " << frame << " frames";
    EXPECT_GE(lowest, DepthBand::kBottom);
    EXPECT_LE(highest, DepthBand::kTop);
    EXPECT_FALSE(DataBase::Playerdie);
    // Each kill raised the stored maximum health by 20.
    EXPECT_EQ(world.Settings().GetInt("MaxHealth", 200), 260);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotOnTestPlayer, ::testing::Values(1u, 2u, 3u, 4u, 5u, 24u, 60u, 82u));

// ---- Walking on, kits, props, hurts ----

struct AutoPlayerTest : BotFixture {};

TEST_F(AutoPlayerTest, PressesNothingDuringTheIntroThenRunsRightWhenNothingIsInReach) {
    LoadSceneText(StageWith(nlohmann::json::array()));
    StartBot();
    Frames(60);
    EXPECT_FALSE(Held(eng::Key::LeftShift));
    EXPECT_EQ(world.Inputs().GetAxis("Horizontal"), 0);
    Frames(kIntroFrames - 60);
    const float x0 = P().transform().Position().x;
    Frames(60);
    EXPECT_EQ(bot->Activity(), "walk");
    EXPECT_TRUE(Held(eng::Key::LeftShift));
    EXPECT_GT(P().transform().Position().x - x0, 10);  // running, 13 units a second
}

struct KitCase {
    float health;
    bool taken;
};

class AutoPlayerKit : public BotFixture, public ::testing::WithParamInterface<KitCase> {};

TEST_P(AutoPlayerKit, FetchesAMedicalKitOnlyWhenAtHalfHealthOrLess) {
    LoadSceneText(StageWith(nlohmann::json::array(
        {{{"template", "医疗包"}, {"name", "医疗包 1"}, {"position", {7, -12, -6}}}})));
    StartBot();
    Frames(kIntroFrames);
    P().health = GetParam().health;
    Frames(180);
    const bool gone = DataBase::CanInteractive().empty();
    EXPECT_EQ(gone, GetParam().taken);
    EXPECT_FLOAT_EQ(P().health, GetParam().taken ? GetParam().health + 100 : GetParam().health);
}

INSTANTIATE_TEST_SUITE_P(Health, AutoPlayerKit, ::testing::Values(KitCase{60, true}, KitCase{100, true}, KitCase{150, false}));

TEST_F(AutoPlayerTest, PicksUpAPropAndThrowsItTowardAFighter) {
    LoadSceneText(StageWith(nlohmann::json::array(
        {{{"template", "ExplosiveBarrel"}, {"name", "Barrel"}, {"position", {3, -10, -5}}}, Thug("Far thug", 13, -10)})));
    StartBot();
    Frames(kIntroFrames);
    eng::Entity* barrel = world.Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    bool carried = false, thrown = false;
    for (int i = 0; i < 600 && !thrown; ++i) {
        Frames(1);
        if (P().holdentity == barrel) carried = true;
        if (carried && P().holdentity == nullptr) thrown = true;
    }
    ASSERT_TRUE(carried);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(P().FaceDirection.x, 1);  // toward the thug
    Frames(10);
    if (eng::Entity* flying = world.Find("Barrel")) {
        EXPECT_GT(flying->transform().Position().x, P().transform().Position().x);
    }
    // The barrel is thrown, not punched: the thug is what the bot fights next.
    EXPECT_NE(world.Find("Far thug"), nullptr);
}

TEST_F(AutoPlayerTest, StepsAwayFromTheNearestFighterAfterAHurt) {
    LoadSceneText(StageWith(nlohmann::json::array({StillFighter("Near thug", 2.5f, -10, 1000)})));
    Frames(kIntroFrames);
    StartBot();
    Frames(1);
    P().GetAttack(5, nullptr);
    int frames = 0;
    while (P().isstop && frames++ < 300) Frames(1);
    ASSERT_FALSE(P().isstop);
    const float x0 = P().transform().Position().x;
    Frames(3);
    EXPECT_EQ(bot->Activity(), "backoff");
    EXPECT_LT(P().transform().Position().x, x0);  // the thug stands to the right
    Frames(40);
    EXPECT_NE(bot->Activity(), "backoff");  // half a second, then back to the fight
}

struct ShieldCase {
    float health;
    bool unlocked;
    bool on;
};

class AutoPlayerShield : public BotFixture, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(AutoPlayerShield, SwitchesTheShieldOnOnceWhenUnlockedAndLow) {
    LoadSceneText(StageWith(nlohmann::json::array({{{"name", "Shield"}, {"components", {{{"type", "ShieldControl"}}}}}})));
    Frames(kIntroFrames);
    StartBot();
    P().SKill[12] = GetParam().unlocked ? 1 : 0;
    P().health = GetParam().health;
    Frames(30);
    EXPECT_EQ(P().God, GetParam().on);  // on and left on: one press, not a toggle every frame
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayerShield,
                         ::testing::Values(ShieldCase{100, true, true}, ShieldCase{150, true, false},
                                           ShieldCase{100, false, false}));

// ---- Hazards and throwers ----

struct HazardCase {
    const char* what;
    const char* templ;
    float x, y;
};

void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.what; }

class AutoPlayerHazard : public BotFixture, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(AutoPlayerHazard, WalksRoundItUnhurt) {
    const HazardCase& c = GetParam();
    LoadSceneText(StageWith(nlohmann::json::array({{{"template", c.templ}, {"name", "Hazard"}, {"position", {c.x, c.y, c.y * 0.5f}}}})));
    Frames(kIntroFrames);
    StartBot();
    const float health = P().health;
    float lowest = 0, highest = -100;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowest = std::min(lowest, P().transform().Position().y);
        highest = std::max(highest, P().transform().Position().y);
    }
    EXPECT_FLOAT_EQ(P().health, health) << c.what;
    EXPECT_GT(P().transform().Position().x, c.x + 10) << c.what;  // and on along the street
    EXPECT_GE(lowest, DepthBand::kBottom) << c.what;
    EXPECT_LE(highest, DepthBand::kTop) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayerHazard,
                         // The spinner's phase where the path crosses its circle differs with x.
                         ::testing::Values(HazardCase{"spinner on the lane", "RotateMan", 12, -10},
                                           HazardCase{"spinner on the lane, later", "RotateMan", 12.8f, -10},
                                           HazardCase{"spinner on the lane, later still", "RotateMan", 13.6f, -10},
                                           HazardCase{"spinner above the lane", "RotateMan", 12, -8.5f},
                                           HazardCase{"spinner below the lane", "RotateMan", 13, -11.2f},
                                           HazardCase{"stomper on the lane", "Stomper", 14, -10}));

TEST_F(AutoPlayerTest, FightsAFireFistThrowerFromJustOffItsLane) {
    LoadSceneText(StageWith(nlohmann::json::array({{{"template", "MiniMoss"}, {"name", "Thrower"}, {"position", {10, -10, -5}}}})));
    Frames(kIntroFrames);
    StartBot();
    const float health = P().health;
    int frames = 0;
    while (world.Find("Thrower") && frames++ < 60 * 30) Frames(1);
    EXPECT_EQ(world.Find("Thrower"), nullptr) << "alive after 30 s";
    EXPECT_GE(P().health, health - 60);  // a few fists at most
}

// ---- The boss's rules, on a still stand-in named like the boss ----

struct BossCase {
    const char* what;
    bool god;
    int heldCount;  // its hit count, held there each frame (0: left alone)
    bool busy;      // a tactic runs: a third hit makes no dodge
    bool hits;
};

void PrintTo(const BossCase& c, std::ostream* os) { *os << c.what; }

class AutoPlayerBoss : public BotFixture, public ::testing::WithParamInterface<BossCase> {
protected:
    // Within reach and level with the player.
    void MakeStage() { LoadSceneText(StageWith(nlohmann::json::array({StillFighter("Boss stand-in", 2.5f, -10, 1000)}))); }
    Base& Dummy() { return *world.Find("Boss stand-in")->Get<Base>(); }
};

TEST_P(AutoPlayerBoss, HitsOnlyWhenItDoesDamageAndNeverAThirdTimeWhileTheBossIsFree) {
    const BossCase& c = GetParam();
    MakeStage();
    Frames(kIntroFrames);
    StartBot();
    int highestCount = 0;
    bool launched = false, attacked = false;
    for (int i = 0; i < 240; ++i) {
        Dummy().God = c.god;
        Dummy().IsAttack = c.busy;
        if (c.heldCount) Dummy().Continuitygetattack(c.heldCount);
        Frames(1);
        highestCount = std::max(highestCount, Dummy().Continuitygetattack());
        launched = launched || Dummy().Sky();
        attacked = attacked || P().IsAttack;  // a swing at a shield does no damage, but is wasted
        EXPECT_LE(std::abs(P().transform().Position().y - (-10.0f)), 0.3f) << c.what;
    }
    EXPECT_EQ(attacked, c.hits) << c.what;
    EXPECT_EQ(Dummy().health < 1000, c.hits) << c.what;
    if (!c.busy && !c.heldCount) {
        // Two hits a series (the count reads 3 after them), and no launching finisher.
        EXPECT_LE(highestCount, 3) << c.what;
        EXPECT_FALSE(launched) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayerBoss,
                         ::testing::Values(BossCase{"shielded", true, 0, false, false},
                                           BossCase{"free", false, 0, false, true},
                                           BossCase{"a third hit would dodge", false, 3, false, false},
                                           BossCase{"busy, so no dodge", false, 3, true, true},
                                           BossCase{"busy but shielded", true, 3, true, false}));

}  // namespace

namespace {

// ---- Never stalling ----

// A wanderer that only ever walks back along the street is let go once it is
// behind: the bot does not walk back with it for ever.
TEST_F(AutoPlayerTest, LetsAWandererWalkAwayBehindIt) {
    LoadSceneText(StageWith(nlohmann::json::array({StillFighter("Walker", 6, -10, 500)})));
    Frames(kIntroFrames);
    StartBot();
    eng::Entity* walker = world.Find("Walker");
    ASSERT_NE(walker, nullptr);
    for (int i = 0; i < 60 * 30; ++i) {
        walker->transform().SetPosition(walker->transform().Position() + eng::Vec3{-4.0f / 60, 0, 0});
        Frames(1);
    }
    EXPECT_GT(P().transform().Position().x, bot->Furthest() - AutoPlayer::kBacktrack - 4);
    EXPECT_LT(walker->transform().Position().x, P().transform().Position().x - 30);  // it went on alone
}

// In flight the bot flies on along the street, at the flight's height,
// whatever the last input left the player doing.
TEST_F(AutoPlayerTest, FliesOnOnceAirborne) {
    LoadSceneText(StageWith(nlohmann::json::array()));
    Frames(kIntroFrames);
    P().StartRoutine(P().Fly());
    Frames(70);  // the take-off
    ASSERT_TRUE(P().FlyState);
    P().transform().SetPosition({P().transform().Position().x, -6, -3});  // pushed off its height
    StartBot();
    const float x0 = P().transform().Position().x;
    Frames(120);
    EXPECT_EQ(bot->Activity(), "fly");
    EXPECT_GT(P().transform().Position().x - x0, 20);  // 16 a second, running
    EXPECT_NEAR(P().transform().Position().y, AutoPlayer::kFlyCruise, 0.3f);
}

// The summoned sword is taken: the bot stands on it, presses L and flies.
// It is summoned at a wrecked motorbike's depth (z 0 here), and stands at the
// depth of its lane on the street like any prop, so it can be reached.
TEST_F(AutoPlayerTest, TakesTheSwordAndFlies) {
    LoadSceneText(StageWith(nlohmann::json::array(
        {{{"template", "Sword"}, {"name", "Sword"}, {"position", {8, -11.5, 0}}}})));
    Frames(kIntroFrames);
    StartBot();
    int frames = 0;
    while (!P().FlyState && frames++ < 60 * 5) Frames(1);
    EXPECT_TRUE(P().FlyState) << "on foot after 5 s";
    EXPECT_EQ(world.Find("Sword"), nullptr);
}

// The human profile acts on what it saw a quarter second before.
TEST_F(AutoPlayerTest, TheHumanProfileReactsAQuarterSecondLate) {
    int first[2] = {-1, -1};
    for (bool human : {false, true}) {
        LoadSceneText(StageWith(nlohmann::json::array()));
        Frames(kIntroFrames - 10);
        StartBot(human ? AutoPlayer::Profile::Human() : AutoPlayer::Profile::Sharp());
        int& seen = first[human ? 1 : 0];
        for (int f = 0; f < 60 && seen < 0; ++f) {
            Frames(1);
            if (world.Inputs().GetAxis("Horizontal") > 0) seen = f;
        }
        world.Inputs().RemoveSource(&*bot);
        bot.reset();
    }
    ASSERT_GE(first[0], 0);
    EXPECT_EQ(first[1] - first[0], 15);  // 0.25 s of frames
}

}  // namespace
