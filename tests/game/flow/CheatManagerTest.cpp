// The upgrade panel on the real GameUi template: purchases wait for their
// advert, rewards read the stored value when they run, the toggle, the reset
// and the labels; and the panel is safe with no player running.

#include "engine/ui/Toggle.h"
#include "game/flow/CheatManager.h"
#include "game/player/StoredUpgrades.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Calls = std::vector<std::string>;

struct CheatManagerTest : flowtest::FlowWorld {
    Player* player = nullptr;

    void Open(bool withPlayer = true) {
        LoadStage(withPlayer);
        Frames(2);
        if (withPlayer) {
            player = Player::instance.Get();
            ASSERT_NE(player, nullptr);
            ASSERT_TRUE(Shown("Hud/CheatButton"));  // the player showed it
            Click("CheatButton");
        } else {
            // Nothing opens it without a player; the panel must still cope.
            UiPart("UpgradePanel")->SetActive(true);
        }
        ASSERT_TRUE(Shown("UpgradePanel"));
    }
    CheatManager& Panel() { return *UiPart("UpgradePanel")->Get<CheatManager>(); }
    eng::Toggle& Toggle() { return *UiPart("UpgradePanel/InvencibleRow/InvencibleToggle")->Get<eng::Toggle>(); }
    std::string HP() { return Label("UpgradePanel/HealthRow/Value"); }
    std::string Attack() { return Label("UpgradePanel/AttackRow/Value"); }
    std::string Range() { return Label("UpgradePanel/RangeRow/Value"); }
    const eng::SettingStore& Store() { return world.Settings(); }
    void Watched() {
        HostReportsWatched();
        Frames(1);
    }
};

}  // namespace

TEST_F(CheatManagerTest, OpeningShowsTheStoredValues) {
    world.Settings().SetInt(StoredUpgrades::kMaxHealthKey, 600);
    world.Settings().SetFloat(StoredUpgrades::kPowerKey, 2.1f);
    world.Settings().SetFloat(StoredUpgrades::kRangeKey, 7.5f);
    Open();
    EXPECT_EQ(HP(), "600");
    EXPECT_EQ(Attack(), "2.10");
    EXPECT_EQ(Range(), "7.5");
}

TEST_F(CheatManagerTest, HealthAdvertWatchedAddsToStoreMaximumAndHealth) {
    Open();
    player->health = 150;
    Click("AddHealthButton");
    EXPECT_EQ(recordingHost->Calls(), Calls{"AddHealthVideo"});
    Frames(5);
    EXPECT_EQ(StoredUpgrades::MaxHealth(Store()), 200);  // nothing before it is watched
    EXPECT_EQ(player->health, 150);
    Watched();
    EXPECT_EQ(StoredUpgrades::MaxHealth(Store()), 400);
    EXPECT_EQ(player->MaxHealth, 400);
    EXPECT_EQ(player->health, 350);
    EXPECT_EQ(HP(), "400");
}

TEST_F(CheatManagerTest, RewardsReadTheStoredValueWhenTheyRun) {
    Open();
    Click("AddAttackButton");
    world.Settings().SetFloat(StoredUpgrades::kPowerKey, 2);  // a kill reward arrives meanwhile, say
    Watched();
    EXPECT_FLOAT_EQ(StoredUpgrades::Power(Store()), 3);
    EXPECT_EQ(Attack(), "3.00");
    world.Settings().SetFloat(StoredUpgrades::kPowerKey, 3.1f);
    Panel().UpdateAttack();
    EXPECT_EQ(Attack(), "3.10");
}

TEST_F(CheatManagerTest, TwoPowerAdvertsFromTheDefaultMakeThree) {
    Open();
    Click("AddAttackButton");
    Watched();
    Click("AddAttackButton");
    Watched();
    EXPECT_FLOAT_EQ(player->Power(), 3);
    EXPECT_EQ(Attack(), "3.00");
}

TEST_F(CheatManagerTest, RangeAdvertStoresAndGivesTheRangeAtOnce) {
    Open();
    Click("AddRangeButton");
    EXPECT_EQ(recordingHost->Calls(), Calls{"AddAttackRangeVideo"});
    Watched();
    EXPECT_FLOAT_EQ(StoredUpgrades::Range(Store()), 7.5f);
    EXPECT_FLOAT_EQ(player->NormAttackRange, 7.5f);
    EXPECT_EQ(Range(), "7.5");
    Click("AddRangeButton");
    Watched();
    EXPECT_EQ(Range(), "10.5");
}

TEST_F(CheatManagerTest, TogglingOnWaitsForTheAdvertAndAnAbandonedOneGrantsNothing) {
    Open();
    Click("InvencibleToggle");
    EXPECT_EQ(recordingHost->Calls(), Calls{"InvencibleVideo"});
    Frames(10);  // the user walks away from the advert
    EXPECT_TRUE(Toggle().IsOn());
    EXPECT_FALSE(player->invencible);
    Click("InvencibleToggle");  // off again: no advert
    EXPECT_FALSE(Toggle().IsOn());
    EXPECT_FALSE(player->invencible);
    EXPECT_EQ(recordingHost->Calls().size(), 1u);

    Click("InvencibleToggle");
    Watched();
    EXPECT_TRUE(player->invencible);
    EXPECT_TRUE(Toggle().IsOn());
}

TEST_F(CheatManagerTest, TogglingOffWhileInvincibleIsImmediate) {
    Open();
    Click("InvencibleToggle");
    Watched();
    ASSERT_TRUE(player->invencible);
    recordingHost->ClearCalls();
    Click("InvencibleToggle");
    EXPECT_FALSE(player->invencible);
    EXPECT_FALSE(Toggle().IsOn());
    EXPECT_TRUE(recordingHost->Calls().empty());
}

TEST_F(CheatManagerTest, AWatchedInvincibilityStaysEvenIfTheToggleWasSwitchedOffMeanwhile) {
    Open();
    Click("InvencibleToggle");
    Click("InvencibleToggle");  // off before the advert finished
    Watched();                  // the host reports it watched after all
    EXPECT_TRUE(player->invencible);
    EXPECT_TRUE(Toggle().IsOn());
}

TEST_F(CheatManagerTest, ResetGoesBackToTheDefaults) {
    world.Settings().SetInt(StoredUpgrades::kMaxHealthKey, 400);
    world.Settings().SetFloat(StoredUpgrades::kPowerKey, 3);
    world.Settings().SetFloat(StoredUpgrades::kRangeKey, 10.5f);
    Open();
    player->health = 350;
    Click("ResetButton");
    EXPECT_EQ(player->MaxHealth, 200);
    EXPECT_EQ(player->health, 200);
    EXPECT_FLOAT_EQ(player->Power(), 1);
    EXPECT_FLOAT_EQ(player->NormAttackRange, 4.5f);
    EXPECT_EQ(HP(), "200");
    EXPECT_EQ(Attack(), "1.00");
    EXPECT_EQ(Range(), "4.5");
    EXPECT_TRUE(recordingHost->Calls().empty());
}

TEST_F(CheatManagerTest, ClosingAndOpeningRefreshesTheLabels) {
    Open();
    Click("CloseCheatButton");
    EXPECT_FALSE(Shown("UpgradePanel"));
    world.Settings().SetInt(StoredUpgrades::kMaxHealthKey, 260);  // two kills, say
    Click("CheatButton");
    EXPECT_EQ(HP(), "260");
}

TEST_F(CheatManagerTest, WithoutAPlayerTheStoreStillTakesTheRewards) {
    Open(false);
    EXPECT_EQ(HP(), "200");
    Click("AddHealthButton");
    Watched();
    Click("AddAttackButton");
    Watched();
    Click("AddRangeButton");
    Watched();
    EXPECT_EQ(StoredUpgrades::MaxHealth(Store()), 400);
    EXPECT_FLOAT_EQ(StoredUpgrades::Power(Store()), 2);
    EXPECT_FLOAT_EQ(StoredUpgrades::Range(Store()), 7.5f);
    EXPECT_EQ(HP(), "400");
    EXPECT_EQ(Attack(), "2.00");
    EXPECT_EQ(Range(), "7.5");
    // No one to make invincible: the toggle asks for nothing and stays off.
    recordingHost->ClearCalls();
    Click("InvencibleToggle");
    EXPECT_FALSE(Toggle().IsOn());
    EXPECT_TRUE(recordingHost->Calls().empty());
    Click("ResetButton");
    EXPECT_EQ(HP(), "200");
}

TEST_F(CheatManagerTest, ARewardArrivingAfterItsStageIsGoneDoesNothing) {
    Open();
    Click("AddHealthButton");
    Click("PauseButton");
    Click("RestartButton");
    Frames(2);  // a fresh stage, a fresh panel and player
    Watched();
    EXPECT_EQ(StoredUpgrades::MaxHealth(Store()), 200);
    ASSERT_NE(Player::instance, nullptr);
    EXPECT_EQ(Player::instance->MaxHealth, 200);
}

// Nobody fights behind the panel: time stands still while it is open, and
// runs again when it closes, unless the pause menu was opened meanwhile.
TEST_F(CheatManagerTest, TheOpenPanelStopsTime) {
    Open();
    EXPECT_EQ(world.TimeScale(), 0);
    const float x = player->transform().Position().x;
    Frames(30);
    EXPECT_EQ(player->transform().Position().x, x);
    Click("CloseCheatButton");
    EXPECT_EQ(world.TimeScale(), 1);

    Click("CheatButton");
    Click("PauseButton");
    Click("CloseCheatButton");
    EXPECT_EQ(world.TimeScale(), 0);  // paused still: Resume lets time run
    Click("ResumeButton");
    EXPECT_EQ(world.TimeScale(), 1);
}

// Opened in the second between a death and its screen, the panel gives way:
// the game-over screen shows, alone, and the stage stays frozen behind it.
TEST_F(CheatManagerTest, AResultScreenClosesThePanel) {
    Open();
    Click("CloseCheatButton");
    player->GetAttack(player->health + 1, nullptr);
    Frames(2);
    Click("CheatButton");
    ASSERT_TRUE(Shown("UpgradePanel"));
    Seconds(1.2);
    EXPECT_EQ(Ui().ShownScreen(), "gameover");
    EXPECT_FALSE(Shown("UpgradePanel"));
    EXPECT_EQ(world.TimeScale(), 0);
}
