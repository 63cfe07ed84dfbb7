// The advert bridge: requests by name, the host method called, and the
// action of the latest request run on the host's completion report.

#include <stdexcept>
#include <string>

#include "game/flow/ADManager.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

struct ADManagerTest : flowtest::FlowWorld {
    int rewards = 0;
    ADManager::Action Count() {
        return [this] { ++rewards; };
    }
};

// A host that fails every call, as the phone's bridge may outside Android.
class FailingHost : public eng::Host {
public:
    void Call(const std::string&) override { throw std::runtime_error("no activity"); }
};

}  // namespace

TEST_F(ADManagerTest, NoneAsksForNothing) {
    ADManager::ShowAD(world, ADName::None, Count());
    EXPECT_TRUE(recordingHost->Calls().empty());
    EXPECT_EQ(ADManager::instance, nullptr);
    EXPECT_EQ(ADManager::CurrentAD(), ADName::None);
    EXPECT_FALSE(ADManager::callBackDictionary.has_value());
    EXPECT_EQ(world.Find("ADManager"), nullptr);
}

TEST_F(ADManagerTest, EachNameCallsTheHostMethodOfThatName) {
    const std::pair<ADName, const char*> cases[] = {
        {ADName::RestartAD, "RestartAD"},         {ADName::ResumeAD, "ResumeAD"},
        {ADName::PauseAD, "PauseAD"},             {ADName::AddHealthVideo, "AddHealthVideo"},
        {ADName::AddPowerVideo, "AddPowerVideo"}, {ADName::AddAttackRangeVideo, "AddAttackRangeVideo"},
        {ADName::InvencibleVideo, "InvencibleVideo"}, {ADName::AutoAD, "AutoAD"},
    };
    for (auto [name, method] : cases) {
        ADManager::ShowAD(world, name);
        ASSERT_FALSE(recordingHost->Calls().empty());
        EXPECT_EQ(recordingHost->Calls().back(), method);
        EXPECT_EQ(ADManager::CurrentAD(), name);
    }
    EXPECT_EQ(recordingHost->Calls().size(), std::size(cases));
}

TEST_F(ADManagerTest, FirstRequestMakesTheBridgeAndItsRewardSurvivesTheBridgeStarting) {
    ADManager::ShowAD(world, ADName::AddHealthVideo, Count());
    eng::Entity* bridge = world.Find("ADManager");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(ADManager::instance.Get(), bridge->Get<ADManager>());
    Frames(3);  // the new bridge starts here
    EXPECT_TRUE(bridge->Get<ADManager>()->Started());
    EXPECT_EQ(rewards, 0);  // nothing before the advert is watched
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(ADManagerTest, TheLatestRequestDecidesWhatCompletionRuns) {
    ADManager::ShowAD(world, ADName::AddHealthVideo, Count());
    ADManager::ShowAD(world, ADName::PauseAD);
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(rewards, 0);
    // The health action is still registered under its own name.
    ADManager::currentAD = ADName::AddHealthVideo;
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(ADManagerTest, EveryReportRunsTheActionAgain) {
    ADManager::ShowAD(world, ADName::AddPowerVideo, Count());
    HostReportsWatched();
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(rewards, 2);
}

TEST_F(ADManagerTest, ANewRequestOfTheSameNameReplacesItsAction) {
    int other = 0;
    ADManager::ShowAD(world, ADName::AddPowerVideo, Count());
    ADManager::ShowAD(world, ADName::AddPowerVideo, [&other] { ++other; });
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(ADManagerTest, TheTableHoldsEveryNameWithNoAction) {
    ADManager::CallBackTable& table = ADManager::CallBackDictionary();
    EXPECT_EQ(table.size(), kAllADNames.size());
    for (ADName name : kAllADNames) {
        ASSERT_TRUE(table.count(name)) << ToString(name);
        EXPECT_FALSE(table[name]);
    }
    // A report with nothing registered runs nothing and fails nothing.
    ADManager::ShowAD(world, ADName::RestartAD);
    HostReportsWatched();
    Frames(1);
}

TEST_F(ADManagerTest, AFailingHostIsSwallowedAfterTheRequestIsKept) {
    world.Bridge().SetHost(std::make_unique<FailingHost>());
    recordingHost = nullptr;
    EXPECT_NO_THROW(ADManager::ShowAD(world, ADName::InvencibleVideo, Count()));
    EXPECT_EQ(ADManager::CurrentAD(), ADName::InvencibleVideo);
    world.Bridge().SendMessage(ADManager::kEntityName, ADManager::kCallBackOperation);
    Frames(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(ADManagerTest, NoHostAtAllReturnsNormally) {
    world.Bridge().SetHost(nullptr);
    recordingHost = nullptr;
    EXPECT_NO_THROW(ADManager::ShowAD(world, ADName::AutoAD));
    EXPECT_EQ(ADManager::CurrentAD(), ADName::AutoAD);
}

TEST_F(ADManagerTest, OneBridgeServesTheWholeRun) {
    LoadStage(false);
    ADManager::ShowAD(world, ADName::AddHealthVideo, Count());
    Frames(2);
    eng::Entity* bridge = world.Find("ADManager");
    ASSERT_NE(bridge, nullptr);
    // A scene that brings its own bridge: the copy is not the instance and goes with its scene.
    world.SetSceneLoader([](eng::World& w, const std::string&) { w.CreateEntity("Copy")->Add<ADManager>(); });
    world.LoadScene("WithBridge");
    Frames(2);
    eng::Entity* copy = world.Find("Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ADManager::instance.Get(), bridge->Get<ADManager>());
    world.LoadScene("WithBridge");
    Frames(2);
    EXPECT_EQ(world.Find("ADManager"), bridge);  // survived both loads
    int bridges = 0;
    world.ForEachEntity([&](eng::Entity& e) { bridges += e.Get<ADManager>() ? 1 : 0; });
    EXPECT_EQ(bridges, 2);  // the instance and the latest scene's copy, no pile-up
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(ADManagerTest, InstanceFindsABridgeInTheSceneBeforeMakingOne) {
    eng::Entity* e = world.CreateEntity("Bridge");
    ADManager* own = e->Add<ADManager>();
    EXPECT_EQ(ADManager::Instance(world), own);  // it woke as the instance
    ADManager::instance = nullptr;
    EXPECT_EQ(ADManager::Instance(world), own);  // found again in the scene
    world.Destroy(e);
    Frames(1);
    ADManager* made = ADManager::Instance(world);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->entity().Name(), "ADManager");
}

TEST_F(ADManagerTest, ABridgeMadeJustBeforeALoadSurvivesIt) {
    LoadStage(false);
    world.LoadScene(flowtest::kStage);  // as a restart does, before its advert is even asked for
    ADManager::ShowAD(world, ADName::AddHealthVideo, Count());
    Frames(1);
    ASSERT_NE(world.Find("ADManager"), nullptr);
    HostReportsWatched();
    Frames(1);
    EXPECT_EQ(rewards, 1);
}
