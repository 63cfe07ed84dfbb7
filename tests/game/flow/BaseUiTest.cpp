// The game-flow screens on the real GameUi template: Escape held, the
// game-over and stage-clear screens a second of game time after a death,
// the pause, resume, continue, restart and leave operations and their adverts.

#include "engine/input/InputFrame.h"
#include "game/presentation/RunStats.h"
#include "game/world/DataCenter.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Calls = std::vector<std::string>;

struct BaseUiTest : flowtest::FlowWorld {
    BaseUiTest() { LoadStage(false); }

    // Runs one frame with Escape held.
    void FrameWithEscape() {
        eng::InputFrame f;
        f.Hold(eng::Key::Escape);
        world.Inputs().Set(f);
        for (auto& m : world.Bridge().TakeMessages()) world.SendMessage(m.entity, m.operation);
        world.Frame(kFrame);
    }
    float Scale() const { return world.TimeScale(); }
};

}  // namespace

TEST_F(BaseUiTest, WakingMakesItTheInstance) {
    ASSERT_NE(BaseUi::Instance, nullptr);
    EXPECT_EQ(BaseUi::Instance->entity().Name(), "GameUi");
    EXPECT_EQ(Ui().ShownScreen(), "none");
    for (const char* hidden : {"1", "2", "3", "PauseMenu", "UpgradePanel", "Hud/CheatButton"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(BaseUiTest, HoldingEscapeFreezesBehindTheEscapePanel) {
    Seconds(2);
    FrameWithEscape();
    EXPECT_TRUE(Shown("1"));
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(Label("1/3/0"), std::to_string(Clock()));
    EXPECT_EQ(Ui().ShownScreen(), "escape");
    const int clock = Clock();
    for (int i = 0; i < 30; ++i) FrameWithEscape();
    EXPECT_EQ(Clock(), clock);  // frozen

    // Continue while still held closes the panel; the next held frame opens it again.
    Click("ContinueButton");
    EXPECT_FALSE(Shown("1"));
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(recordingHost->Calls(), Calls{"ResumeAD"});
    FrameWithEscape();
    EXPECT_TRUE(Shown("1"));
    EXPECT_EQ(Scale(), 0);
}

TEST_F(BaseUiTest, PlayerDeathShowsGameOverOneSecondOfGameTimeLater) {
    Frames(30);
    DataBase::Playerdie = true;
    Frames(1);  // scheduled in this frame's update
    Frames(58);
    EXPECT_FALSE(Shown("2"));
    EXPECT_EQ(Scale(), 1);
    Frames(2);
    EXPECT_TRUE(Shown("2"));
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(Label("2/2/0"), std::to_string(Clock()));
    EXPECT_FALSE(Shown("ControlPanel"));
    EXPECT_EQ(Ui().ShownScreen(), "gameover");
    EXPECT_FALSE(Shown("3"));
}

TEST_F(BaseUiTest, GameOverShowsTheRunsFiguresUnderTheClockAndOpensWithASound) {
    ASSERT_NE(RunStats::Instance.Get(), nullptr) << "the interface keeps the run's figures";
    RunStats::PlayerDamaged(40);
    const int opened = Plays("ui_open");
    DataBase::Playerdie = true;
    Seconds(1.1);
    ASSERT_TRUE(Shown("2"));
    EXPECT_EQ(Label("2/4"), "Kills 0   Best combo 0   Damage taken 40");
    EXPECT_EQ(Plays("ui_open"), opened + 1);
}

TEST_F(BaseUiTest, TheOneSecondWaitStandsStillWhileFrozen) {
    DataBase::Playerdie = true;
    Frames(30);
    world.SetTimeScale(0);
    Frames(120);
    EXPECT_FALSE(Shown("2"));
    world.SetTimeScale(1);
    Frames(32);
    EXPECT_TRUE(Shown("2"));
}

TEST_F(BaseUiTest, BossDeathAfterTheRevealShowsStageClear) {
    DataBase::bossdie = true;  // alone it shows nothing
    Seconds(2);
    EXPECT_FALSE(Shown("3"));
    DataBase::boss = true;
    Seconds(1.1);
    EXPECT_TRUE(Shown("3"));
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(Label("3/2/0"), std::to_string(Clock()));
    EXPECT_FALSE(Shown("ControlPanel"));
    EXPECT_EQ(Ui().ShownScreen(), "stageclear");
}

TEST_F(BaseUiTest, BothDeathsInOneFrameScheduleBothScreens) {
    DataBase::Playerdie = DataBase::boss = DataBase::bossdie = true;
    Seconds(1.1);
    EXPECT_TRUE(Shown("2"));
    EXPECT_TRUE(Shown("3"));
    // Stage clear came second and is drawn over game over.
    EXPECT_EQ(Ui().ShownScreen(), "stageclear");
}

TEST_F(BaseUiTest, PauseAndResumeAskForTheirAdvertsThenToggleOnlyThePauseMenu) {
    Click("PauseButton");
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(Ui().ShownScreen(), "pause");
    Frames(1);
    Click("ResumeButton");
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(recordingHost->Calls(), (Calls{"PauseAD", "ResumeAD"}));
    // No action rides on these adverts.
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(Scale(), 1);
}

TEST_F(BaseUiTest, EveryPauseReasonOpensThePauseMenuButOnlyTheButtonAsksForAnAdvert) {
    for (PauseReason why : {PauseReason::Background, PauseReason::FocusLost, PauseReason::PadUnplugged}) {
        Ui().PauseFor(why);
        EXPECT_TRUE(Shown("PauseMenu"));
        EXPECT_EQ(Scale(), 0);
        EXPECT_EQ(Ui().PausedFor(), why);
        Frames(30);  // nothing resumes by itself
        EXPECT_EQ(Scale(), 0);
        Click("ResumeButton");
        EXPECT_EQ(Ui().PausedFor(), std::nullopt);
        EXPECT_EQ(Scale(), 1);
    }
    EXPECT_EQ(recordingHost->Calls(), (Calls{"ResumeAD", "ResumeAD", "ResumeAD"}));
}

TEST_F(BaseUiTest, APanelHoldsTimeButClosingItOverThePauseMenuLeavesTheGamePaused) {
    Ui().HoldForPanel(true);
    EXPECT_EQ(Scale(), 0);
    Ui().HoldForPanel(false);
    EXPECT_EQ(Scale(), 1);
    Ui().HoldForPanel(true);
    Ui().PauseFor(PauseReason::FocusLost);
    Ui().HoldForPanel(false);
    EXPECT_EQ(Scale(), 0);
    Click("ResumeButton");
    // The same over the escape panel.
    Ui().HoldForPanel(true);
    FrameWithEscape();
    Ui().HoldForPanel(false);
    EXPECT_EQ(Scale(), 0);
    Click("ContinueButton");
    ASSERT_EQ(Scale(), 1);
    // A finished stage stays frozen whatever a panel does.
    DataBase::Playerdie = true;
    Seconds(1.1);
    ASSERT_EQ(Scale(), 0);
    Ui().HoldForPanel(false);
    EXPECT_EQ(Scale(), 0);
}

TEST_F(BaseUiTest, ContinueClosesOnlyTheEscapePanelAndResumeOnlyThePauseMenu) {
    FrameWithEscape();
    Click("PauseButton");  // the pause button sits under the escape panel, but a script press reaches it
    ASSERT_TRUE(Shown("1"));
    ASSERT_TRUE(Shown("PauseMenu"));
    Click("ContinueButton");
    EXPECT_FALSE(Shown("1"));
    EXPECT_TRUE(Shown("PauseMenu"));
    FrameWithEscape();
    Click("ResumeButton");
    EXPECT_TRUE(Shown("1"));
    EXPECT_FALSE(Shown("PauseMenu"));
}

TEST_F(BaseUiTest, AScheduledResultScreenKeepsTheTimeScaleFromEveryMenu) {
    DataBase::Playerdie = true;
    Frames(1);
    // Before the screen: the game plays on under any menu.
    Click("PauseButton");
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_EQ(Scale(), 1);
    FrameWithEscape();
    EXPECT_TRUE(Shown("1"));
    EXPECT_EQ(Scale(), 1);
    Seconds(1.1);
    ASSERT_TRUE(Shown("2"));
    ASSERT_EQ(Scale(), 0);
    // After it: nothing resumes a finished stage.
    Click("ResumeButton");
    EXPECT_EQ(Scale(), 0);
    Click("ContinueButton");
    EXPECT_EQ(Scale(), 0);
    FrameWithEscape();
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(Ui().ShownScreen(), "gameover");
}

TEST_F(BaseUiTest, RestartReloadsTheStageWithTheFlagsClear) {
    DataBase::GameBegin = DataBase::Playerdie = DataBase::boss = DataBase::bossdie = true;
    Seconds(1.1);
    ASSERT_TRUE(Shown("2"));
    const eng::Ref<DataCenter> oldRegistry = DataBase::DC;
    Click("StageClearRestartButton");
    EXPECT_EQ(recordingHost->Calls(), Calls{"RestartAD"});
    EXPECT_EQ(Scale(), 1);
    EXPECT_FALSE(DataBase::GameBegin || DataBase::Playerdie || DataBase::boss || DataBase::bossdie);
    EXPECT_EQ(DataBase::DC, nullptr);
    Frames(1);
    EXPECT_EQ(world.SceneName(), flowtest::kStage);
    ASSERT_NE(DataBase::DC, nullptr);
    EXPECT_EQ(oldRegistry, nullptr);  // went with the old scene
    EXPECT_EQ(Ui().ShownScreen(), "none");
    // The new scene's screens are scheduled afresh.
    DataBase::Playerdie = true;
    Seconds(1.1);
    EXPECT_TRUE(Shown("2"));
}

TEST_F(BaseUiTest, LeavingGoesToTheStartPageAndANewRunStartsClean) {
    DataBase::GameBegin = DataBase::Playerdie = true;
    Seconds(1.1);
    Click("GameOverEscapeButton");
    EXPECT_EQ(Scale(), 1);
    EXPECT_TRUE(recordingHost->Calls().empty());  // leaving asks for no advert
    Frames(1);
    EXPECT_EQ(world.SceneName(), "StartPage");
    EXPECT_FALSE(DataBase::GameBegin || DataBase::Playerdie || DataBase::boss || DataBase::bossdie);
    world.LoadScene(flowtest::kStage);
    Seconds(2);
    EXPECT_EQ(Ui().ShownScreen(), "none");
    EXPECT_EQ(Scale(), 1);
}
