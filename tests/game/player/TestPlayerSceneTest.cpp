// The player's test stage, loaded from content and played with a script:
// walk right, punch with J held, and every kill raises the stored upgrades.

#include <string>

#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace {

struct TestPlayerScene : test::GameFixture {
    /// Past the 3 s intro walking right, then short steps right with J held.
    static std::string WalkRightAndPunch() {
        std::string s = "185 h=1\n";
        for (int i = 0; i < 12; ++i) s += "5 h=1\n60 h=1 j\n";
        return s;
    }
};

TEST_F(TestPlayerScene, HoldsThePlayerAndThreeEnemiesOnly) {
    LoadScene("TestPlayer");
    Frames(1);
    ASSERT_NE(DataBase::DC, nullptr);
    ASSERT_EQ(DataBase::DC->allEnemy.size(), 4u);
    Player* p = DataBase::Player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Player::instance.Get(), p);
    EXPECT_EQ(p->entity().Tag(), "Player");
    EXPECT_EQ(p->SKill.size(), 13u);
    EXPECT_FLOAT_EQ(p->health, 200);
    for (int i = 1; i < 4; ++i) {
        eng::Entity* e = DataBase::DC->allEnemy[static_cast<size_t>(i)].Get();
        ASSERT_NE(e, nullptr);
        const eng::Vec3 d = e->transform().Position() - p->transform().Position();
        EXPECT_LE(std::abs(d.x), p->NormAttackRange) << e->Name();
        EXPECT_LE(std::abs(d.y), 1) << e->Name();
    }
}

TEST_F(TestPlayerScene, WalkingRightWithJHeldKillsAndEachKillRaisesTheStore) {
    LoadScene("TestPlayer");
    const std::string script = WalkRightAndPunch();
    Script(script);
    Frames(this->script->TotalFrames());
    ASSERT_NE(DataBase::DC, nullptr);
    const int kills = 4 - static_cast<int>(DataBase::DC->allEnemy.size());
    EXPECT_GE(kills, 1);
    EXPECT_EQ(world.Settings().GetInt("MaxHealth", 200), 200 + 20 * kills);
    EXPECT_NEAR(world.Settings().GetFloat("PlayerPower", 1), 1 + 0.1f * kills, 1e-5f);
    EXPECT_FALSE(DataBase::Playerdie);
    EXPECT_EQ(Plays("24_sound_GoodSmack1.wav"), 1);
    EXPECT_GT(Plays("14_sound_HardPunch3.wav"), 3 * kills);
}

}  // namespace
