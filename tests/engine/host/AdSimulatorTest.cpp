// The desktop advert simulator: rewarded adverts count down in real time and
// report themselves watched unless skipped; others show a banner only.

#include "engine/host/AdSimulator.h"

#include <gtest/gtest.h>

#include "engine/host/HostBridge.h"

namespace {

// Gives each test a bridge that owns a simulator with two rewarded adverts, a 3 second countdown
// and a 1.5 second banner. The tests ask and let time pass through the bridge, and read the state
// through sim.
class AdSimulatorTest : public ::testing::Test {
protected:
    AdSimulatorTest() {
        auto owned = std::make_unique<eng::AdSimulator>(
            eng::AdSimulator::Config{{"AddHealthVideo", "InvencibleVideo"}, "ADManager", "Video_CallBack", 3, 1.5f});
        // Taken before the move, which leaves owned empty. The pointer holds good only as long as
        // the bridge keeps this host.
        sim = owned.get();
        bridge.SetHost(std::move(owned));
    }
    // Real time passing in frames of 1/60 s.
    void Pass(float seconds) {
        // Adding a half rounds to the nearest whole frame: 2.9 seconds make 174 updates, 1.1
        // seconds make 66.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) bridge.Update(1.0f / 60);
    }
    eng::HostBridge bridge;
    eng::AdSimulator* sim = nullptr;
};

}  // namespace

TEST_F(AdSimulatorTest, ARewardedAdvertIsReportedWatchedWhenItsCountdownEnds) {
    bridge.CallHost("AddHealthVideo");
    EXPECT_TRUE(sim->Showing());
    EXPECT_EQ(sim->ShowingMethod(), "AddHealthVideo");
    EXPECT_FLOAT_EQ(sim->SecondsLeft(), 3);
    Pass(2.9f);
    EXPECT_TRUE(sim->Showing());
    // 3 - 2.9 leaves 0.1 s. The tolerance takes up the rounding that 174 subtractions of 1/60 add
    // up to.
    EXPECT_NEAR(sim->SecondsLeft(), 0.1f, 1e-3);
    EXPECT_TRUE(bridge.TakeMessages().empty());
    Pass(0.2f);
    EXPECT_FALSE(sim->Showing());
    EXPECT_FLOAT_EQ(sim->SecondsLeft(), 0);
    EXPECT_EQ(bridge.TakeMessages().size(), 1u);
    EXPECT_EQ(sim->Calls(), (std::vector<std::string>{"AddHealthVideo"}));
}

TEST_F(AdSimulatorTest, TheReportGoesToTheConfiguredEntityAndOperation) {
    bridge.CallHost("InvencibleVideo");
    Pass(3.1f);
    auto messages = bridge.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (eng::HostMessage{"ADManager", "Video_CallBack"}));
}

TEST_F(AdSimulatorTest, WatchReportsAtOnceAndSkipNever) {
    bridge.CallHost("AddHealthVideo");
    sim->Watch();
    EXPECT_FALSE(sim->Showing());
    EXPECT_EQ(bridge.TakeMessages().size(), 1u);
    sim->Watch();  // nothing on show: nothing reported
    EXPECT_TRUE(bridge.TakeMessages().empty());

    bridge.CallHost("AddHealthVideo");
    Pass(1);
    sim->Skip();
    EXPECT_FALSE(sim->Showing());
    // Well past the 3 second countdown, so a skip that only hid the overlay would show up here as
    // a report.
    Pass(5);
    EXPECT_TRUE(bridge.TakeMessages().empty());
}

TEST_F(AdSimulatorTest, ANewRewardedRequestRestartsTheOverlay) {
    bridge.CallHost("AddHealthVideo");
    Pass(2);
    bridge.CallHost("InvencibleVideo");
    EXPECT_EQ(sim->ShowingMethod(), "InvencibleVideo");
    Pass(2);
    // Four seconds after the first request, whose countdown would be over by now: the empty queue
    // shows that the second request started the time afresh.
    EXPECT_TRUE(bridge.TakeMessages().empty());
    Pass(1.1f);
    EXPECT_EQ(bridge.TakeMessages().size(), 1u);  // one report, for the latest
}

TEST_F(AdSimulatorTest, OtherAdvertsShowABriefBannerAndReportNothing) {
    bridge.CallHost("PauseAD");
    EXPECT_FALSE(sim->Showing());
    EXPECT_TRUE(sim->BannerShowing());
    EXPECT_EQ(sim->BannerMethod(), "PauseAD");
    Pass(1.6f);
    EXPECT_FALSE(sim->BannerShowing());
    EXPECT_TRUE(bridge.TakeMessages().empty());
    EXPECT_EQ(sim->Calls(), (std::vector<std::string>{"PauseAD"}));
}

TEST_F(AdSimulatorTest, OnlyARewardedAdvertOnShowCoversTheGame) {
    EXPECT_FALSE(bridge.HostCoversGame());
    bridge.CallHost("PauseAD");  // a banner: the game plays on under it
    EXPECT_TRUE(sim->BannerShowing());
    EXPECT_FALSE(bridge.HostCoversGame());
    bridge.CallHost("AddHealthVideo");
    EXPECT_TRUE(bridge.HostCoversGame());
    sim->Skip();
    EXPECT_FALSE(bridge.HostCoversGame());
    bridge.CallHost("AddHealthVideo");
    Pass(3.1f);
    EXPECT_FALSE(bridge.HostCoversGame());

    // With no host attached there is nothing that could cover the game.
    eng::HostBridge empty;
    EXPECT_FALSE(empty.HostCoversGame());
}
