// The advert timer: one per run, AutoAD every interval of game time, an
// optional panel made once and shown again; and the scene-loading button.

#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LoadSceneBtn.h"
#include "game/flow/NativeTimer.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

// Drives advert timers through game time and counts the AutoAD calls that reach the recording
// host. Most cases start from an empty world with bare timers and add a stage only when a scene
// load matters. Expected counts follow from the total time run since the timer was made, so adding
// frames to a test can push it over the next interval.
struct NativeTimerTest : flowtest::FlowWorld {
    NativeTimer* MakeTimer(const char* name, int interval = 30) {
        auto* t = world.CreateEntity(name)->Add<NativeTimer>();
        // Set before any frame runs, so the timer counts towards this interval from the start.
        t->interval = interval;
        return t;
    }
    size_t Adverts() const {
        size_t n = 0;
        for (const std::string& c : recordingHost->Calls()) n += c == "AutoAD";
        return n;
    }
};

}  // namespace

TEST_F(NativeTimerTest, AsksEveryThirtySecondsOfGameTimeByDefault) {
    world.CreateEntity("Timer")->Add<NativeTimer>();
    Seconds(29.9);
    EXPECT_EQ(Adverts(), 0u);
    // Brings the total to 30.1 s, just past the first interval; the 30 s that follow reach 60.1 s
    // and so cross the second one.
    Seconds(0.2);
    EXPECT_EQ(Adverts(), 1u);
    Seconds(30);
    EXPECT_EQ(Adverts(), 2u);
    EXPECT_EQ(recordingHost->Calls().size(), 2u);  // nothing else asked for
}

TEST_F(NativeTimerTest, StandsStillWhileTheGameIsFrozen) {
    MakeTimer("Timer", 2);
    Seconds(1);
    world.SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(Adverts(), 0u);
    world.SetTimeScale(1);
    // One second before the freeze and 1.1 s after it make 2.1 s, past the interval of 2. Had the
    // frozen 5 s counted, adverts would have come earlier.
    Seconds(1.1);
    EXPECT_EQ(Adverts(), 1u);
}

TEST_F(NativeTimerTest, TheFirstTimerOutlivesLoadsAndEveryLaterOneRemovesItself) {
    MakeTimer("First", 2);
    MakeTimer("Second", 1);  // same scene: never asks
    Frames(2);
    EXPECT_EQ(world.Find("Second"), nullptr);
    LoadStage(false);  // a new scene with its own copy
    eng::Entity* copy = world.CreateEntity("Copy");
    copy->Add<NativeTimer>()->interval = 1;
    Frames(2);
    EXPECT_EQ(world.Find("Copy"), nullptr);
    ASSERT_NE(world.Find("First"), nullptr);
    Seconds(2);
    // The count is also a check on the removed timers: with an interval of 1, a surviving "Second"
    // or "Copy" would have added calls of its own.
    EXPECT_EQ(Adverts(), 1u);
    world.LoadScene(flowtest::kStage);
    Seconds(2);
    EXPECT_EQ(Adverts(), 2u);
}

TEST_F(NativeTimerTest, ThePanelIsMadeOnceAndShownAgain) {
    // The builder is empty, as the test needs nothing but an entity with this name. The timer
    // keeps a pointer to this local, so it must live while the timer runs.
    eng::CodeTemplate panel("AdPanel", [](eng::World&, eng::Entity&) {});
    NativeTimer* timer = MakeTimer("Timer", 1);
    timer->popPanelTemplate = &panel;
    Seconds(1.1);
    eng::Entity* shown = world.Find("AdPanel");
    ASSERT_NE(shown, nullptr);
    shown->SetActive(false);  // closed by the user
    Seconds(1);
    EXPECT_EQ(world.Find("AdPanel"), shown);
    int panels = 0;
    // Find gives back a single entity and could hide a second panel of the same name, hence the
    // count.
    world.ForEachEntity([&](eng::Entity& e) { panels += e.Name() == "AdPanel"; });
    EXPECT_EQ(panels, 1);
}

TEST_F(NativeTimerTest, LoadSceneButtonLoadsItsScene) {
    LoadStage(false);
    eng::Entity* e = world.CreateEntity("GoButton");
    e->Add<eng::RectTransform>();
    e->Add<eng::Button>();
    e->Add<LoadSceneBtn>()->loadScene = "StartPage";
    Frames(1);
    Click("GoButton");
    Frames(1);
    EXPECT_EQ(world.SceneName(), "StartPage");
}

TEST_F(NativeTimerTest, TheStartPagePlaysTheStageAndCarriesTheRunsTimer) {
    Content().Install(world);
    world.LoadScene("StartPage");
    world.LoadPendingScene();
    Frames(1);
    ASSERT_NE(world.Find("Title"), nullptr);
    EXPECT_EQ(world.Find("PlayButton")->Get<LoadSceneBtn>()->loadScene, "Stage1");
    ASSERT_NE(world.Find("QuitButton"), nullptr);
    Click("QuitButton");
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_TRUE(NativeTimer::existTimer);
}
