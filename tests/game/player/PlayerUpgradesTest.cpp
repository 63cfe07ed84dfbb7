// The stored maximum health, power and range.

#include <filesystem>

#include "tests/game/player/PlayerWorld.h"

namespace playertest {
namespace {

using PlayerUpgrades = PlayerWorld;

// Drives the player's upgrade getters and setters and checks the results on the player, in the
// settings store and in the damage it deals. Every test builds its player with ReadyPlayer, so
// stored values that the player should start with must be written before that call. The setters
// change the running player and the store together, while the file behind the store is written
// only when a frame runs.
TEST_F(PlayerUpgrades, FreshInstallationGivesTheDefaults) {
    Player* p = ReadyPlayer();
    EXPECT_EQ(p->GetMaxHealth(), 200);
    EXPECT_FLOAT_EQ(p->MaxHealth, 200);
    EXPECT_FLOAT_EQ(p->Power(), 1);
    EXPECT_FLOAT_EQ(p->GetAttackRange(), 4.5f);
    EXPECT_FLOAT_EQ(p->NormAttackRange, 4.5f);
    EXPECT_FALSE(world->Settings().HasKey("MaxHealth"));  // reading writes nothing
}

TEST_F(PlayerUpgrades, PowerIsNeverStoredBelowOneAndTakesEffectAtTheNextHit) {
    Player* p = ReadyPlayer();
    p->Power(0.5f);
    EXPECT_FLOAT_EQ(world->Settings().GetFloat("PlayerPower"), 1);
    p->Power(3.25f);
    EXPECT_FLOAT_EQ(world->Settings().GetFloat("PlayerPower"), 3.25f);
    Base* thug = MakeFighter("Thug", {1, -10, 0});
    p->Attack(4);
    // The hit of 4 is multiplied by the power set just before it: 4 * 3.25 = 13.
    EXPECT_FLOAT_EQ(thug->health, 50 - 13);
}

TEST_F(PlayerUpgrades, MaxHealthChangesAtOnceButHealthStays) {
    Player* p = ReadyPlayer();
    const float before = p->health;
    p->SetMaxHealth(300);
    EXPECT_FLOAT_EQ(p->MaxHealth, 300);
    EXPECT_FLOAT_EQ(p->health, before);
    EXPECT_EQ(world->Settings().GetInt("MaxHealth"), 300);
}

TEST_F(PlayerUpgrades, KillRewardsAddUp) {
    Player* p = ReadyPlayer();
    for (int i = 0; i < 10; ++i) {
        p->SetMaxHealth(p->GetMaxHealth() + 20);
        p->Power(p->Power() + 0.1f);
    }
    EXPECT_EQ(p->GetMaxHealth(), 400);
    // Ten additions of 0.1f gather rounding error, hence the tolerance; the integer health, 200 +
    // 10 * 20, is compared exactly.
    EXPECT_NEAR(p->Power(), 2, 1e-5f);
}

TEST_F(PlayerUpgrades, BoughtRangeSurvivesARestart) {
    world->Settings().SetFloat("NormAttackRange", 7.5f);
    Player* p = ReadyPlayer();
    EXPECT_FLOAT_EQ(p->NormAttackRange, 7.5f);
    // At 7 units the fighter is outside the default range of 4.5 but inside the stored 7.5, so the
    // hit lands only if the stored range is used.
    Base* far = MakeFighter("Far", {7, -10, 0});
    p->Attack(1);
    EXPECT_FLOAT_EQ(far->health, 49);
    p->SetAttackRange(p->GetAttackRange() + 3);
    EXPECT_FLOAT_EQ(p->NormAttackRange, 10.5f);
    EXPECT_FLOAT_EQ(world->Settings().GetFloat("NormAttackRange"), 10.5f);
}

TEST_F(PlayerUpgrades, WritersSaveTheStoreOnceAtTheEndOfTheFrame) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brawl-player-upgrades";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Swaps the memory-only store for one backed by a file, before the player is built and reads
    // it.
    world->Settings() = eng::SettingStore(dir / "settings.json");
    Player* p = ReadyPlayer();
    const int writesBefore = world->Settings().Writes();
    p->SetMaxHealth(220);
    p->Power(1.1f);
    p->SetAttackRange(7.5f);
    Frames(1);
    EXPECT_EQ(world->Settings().Writes() - writesBefore, 1) << "the frame's three saves are one write";
    // A second store on the same path sees only what reached the disk, not values still held in
    // memory.
    eng::SettingStore reopened(dir / "settings.json");
    ASSERT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.GetInt("MaxHealth"), 220);
    EXPECT_FLOAT_EQ(reopened.GetFloat("PlayerPower"), 1.1f);
    EXPECT_FLOAT_EQ(reopened.GetFloat("NormAttackRange"), 7.5f);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace playertest
