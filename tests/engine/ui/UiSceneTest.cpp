// A pause screen and its music written as a scene file, loaded through the
// content loader with the registered engine types, then used as a player
// would: clicks by name and by pointer, with the game frozen.

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/content/ContentLoader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/content/ContentTestTypes.h"

using eng::Entity;

namespace {

// The order of BaseUi's children matters, because "BaseUi/1" names the child at index 1, which is
// PauseMenu. "Music:SetActive" gives no argument, so it receives the toggle's new value: the
// toggle starts on, and the first click passes false.
constexpr const char* kPauseScene = R"json({ "entities": [
  { "name": "BaseUi",
    "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] } ],
    "children": [
      { "name": "PauseBtn",
        "components": [
          { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
            "anchoredPosition": [-20, 20], "size": [80, 80] },
          { "type": "Image", "image": "box" },
          { "type": "Button", "onClick": ["PauseMenu:SetActive(true)"] } ] },
      { "name": "PauseMenu", "active": false,
        "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
          { "type": "Panel", "color": [0, 0, 0, 0.6] } ],
        "children": [
          { "name": "ResumeBtn",
            "components": [ { "type": "RectTransform", "size": [240, 64] },
                            { "type": "Button", "onClick": ["BaseUi/1:SetActive(false)"] } ] },
          { "name": "MusicToggle",
            "components": [ { "type": "RectTransform", "anchoredPosition": [0, 100], "size": [40, 40] },
                            { "type": "Toggle", "isOn": true, "onValueChanged": ["Music:SetActive"] } ] } ] },
      { "name": "HealthBar",
        "components": [ { "type": "RectTransform", "size": [300, 20] },
                        { "type": "Slider", "min": 0, "max": 200, "value": 150, "fillColor": [0, 1, 0] } ] },
      { "name": "Clock",
        "components": [ { "type": "RectTransform" },
                        { "type": "Text", "text": "0", "fontSize": 32, "alignment": "TopLeft" } ] } ] },
  { "name": "Music",
    "components": [ { "type": "AudioSource", "clip": "hit", "volume": 0.5, "loop": true } ] } ] })json";

struct UiSceneTest : ::testing::Test {
    // The audio member on the next line takes ownership of this object, and the raw pointer is
    // kept only to inspect what was played. It must be declared before audio, since members are
    // initialised in order of declaration.
    eng::NullAudio* null = new eng::NullAudio;
    eng::Audio audio{std::unique_ptr<eng::NullAudio>(null)};
    test::TempContent content{"ui"};
    eng::AssetCatalog assets = test::TestAssets();
    eng::World world{1};
    eng::UiSystem ui{world};
    std::unique_ptr<eng::ContentLoader> loader;

    // The audio and its clip have to be in place before the scene loads, because the music starts
    // as the scene comes up. LoadScene only asks for the scene and LoadPendingScene brings it in.
    // Time is frozen before the first frame, so no fixed step ever runs.
    void SetUp() override {
        audio.MakeCurrent();
        audio.Clips().Add({"hit", 0.3f});
        content.Write("scenes/Pause.json", kPauseScene);
        loader = std::make_unique<eng::ContentLoader>(eng::ContentFiles(content.Root()), assets);
        loader->Install(world);
        world.LoadScene("Pause");
        world.LoadPendingScene();
        world.SetTimeScale(0);
        world.Frame(1.0 / 60);
    }
};

}  // namespace

TEST_F(UiSceneTest, WidgetsComeUpWithTheirSceneFields) {
    auto* bar = world.Find("HealthBar")->Get<eng::Slider>();
    // A value of 150 in the range 0 to 200 gives 150 / 200 = 0.75.
    EXPECT_FLOAT_EQ(bar->Normalized(), 0.75f);
    // The scene lists three colour components, and the missing alpha comes out as 1.
    EXPECT_EQ(bar->fillColor, (eng::Color{0, 1, 0, 1}));
    auto* clock = world.Find("Clock")->Get<eng::Text>();
    EXPECT_EQ(clock->fontSize, 32);
    EXPECT_EQ(clock->Alignment(), eng::TextAlign::TopLeft);

    ASSERT_EQ(null->Plays().size(), 1u);  // the music plays as the scene comes up
    EXPECT_EQ(null->Plays()[0].clip, "hit");
    EXPECT_FLOAT_EQ(null->Plays()[0].volume, 0.5f);
    EXPECT_TRUE(null->Plays()[0].loop);
}

TEST_F(UiSceneTest, BoundButtonsOpenAndCloseTheMenuAtTimeScaleZero) {
    // The menu starts inactive, so World::Find would not see it. It is reached by index instead,
    // and the name check guards against a change in the scene's order.
    Entity* menu = world.Find("BaseUi")->transform().Children()[1];
    ASSERT_EQ(menu->Name(), "PauseMenu");

    EXPECT_TRUE(ui.Click("PauseBtn"));
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_THROW(ui.Click("NoSuchBtn"), eng::UiClickError);
    // ResumeBtn can be clicked by name only because the click above opened the menu that holds it.
    EXPECT_TRUE(ui.Click("ResumeBtn"));
    EXPECT_FALSE(menu->ActiveSelf());

    // The same by pointer: the pause button in the top-right corner of a 1080p window.
    ui.PointerDown({1830, 90}, 1920, 1080);
    // The button spans x 1180 to 1260 and y 20 to 100 in the reference screen. Its centre (1220,
    // 60) times 1.5 is (1830, 90).
    ASSERT_NE(ui.PointerUp({1830, 90}, 1920, 1080), nullptr);
    EXPECT_TRUE(menu->ActiveSelf());
    // The open menu's panel covers the pause button.
    ui.PointerDown({1830, 90}, 1920, 1080);
    EXPECT_EQ(ui.PointerUp({1830, 90}, 1920, 1080), nullptr);
    // Resume, centred, in a letterboxed 1280x800 window.
    ui.PointerDown({640, 400}, 1280, 800);
    // The reference centre (640, 360) moves down by the 40-pixel bar to y = 400. HealthBar is a
    // later sibling that also crosses this point, so a Slider without a SliderControl must let the
    // press through.
    ASSERT_NE(ui.PointerUp({640, 400}, 1280, 800), nullptr);
    EXPECT_FALSE(menu->ActiveSelf());
    // Everything above worked without a single fixed step, so the UI does not depend on game time.
    EXPECT_EQ(world.Time().fixedStepCount, 0u);
}

TEST_F(UiSceneTest, ToggleBindingSilencesTheMusic) {
    // The toggle sits inside the pause menu, so the menu has to be open before it can be clicked
    // by name.
    ui.Click("PauseBtn");
    world.Frame(1.0 / 60);
    ui.Click("MusicToggle");
    EXPECT_EQ(world.Find("Music"), nullptr);  // deactivated by the toggle's binding
    EXPECT_EQ(null->PlayingCount(), 0u);
    ui.Click("MusicToggle");
    ASSERT_NE(world.Find("Music"), nullptr);
    // One play comes from loading the scene and one from the toggle switching the entity back on.
    EXPECT_EQ(null->PlayCount("hit"), 2);  // it plays again as it comes back up
}
