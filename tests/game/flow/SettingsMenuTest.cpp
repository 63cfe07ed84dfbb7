// The settings screen of the shipped interface, opened from the pause menu:
// each widget writes its own store key at once, binding buttons wait for a
// press and refuse a key in use, and reset brings the defaults back.

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SettingKeys.h"
#include "game/presentation/HitFeel.h"
#include "game/flow/SettingsMenu.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

// Reaches the settings screen the way a user does, through the pause button and then the settings
// button, with a frame between clicks so each screen is up before the next press. The tests then
// act on widgets by name and compare three things: the label shown, the value in the store and the
// live audio or binding state. Key presses are fed straight to the bindings with Offer, standing
// in for a device.
struct SettingsMenuTest : flowtest::FlowWorld {
    SettingsMenuTest() {
        LoadStage(false);
        Frames(1);
        Click("PauseButton");
        Frames(1);
        Click("PauseSettingsButton");
        Frames(2);  // the rows are made when the screen first starts
    }
    eng::Bindings& Binds() { return world.Inputs().Binds(); }
    std::string TextOf(const char* name) {
        eng::Entity* e = world.Find(name);
        // Searches the whole world by name, unlike Label, which walks a path; a missing entity or
        // text reads as "(none)".
        return e && e->Get<eng::Text>() ? e->Get<eng::Text>()->text : "(none)";
    }
    std::string Message() { return UiPart("SettingsPanel/Message")->Get<eng::Text>()->text; }
};

}  // namespace

TEST_F(SettingsMenuTest, OpensOverThePauseMenuWithFocusOnTheFirstSetting) {
    ASSERT_NE(ui.Focused(), nullptr);
    EXPECT_EQ(ui.Focused()->entity().Name(), "MusicVolume");
    EXPECT_EQ(TextOf("Key.Attack1"), "J");
    EXPECT_EQ(TextOf("Pad.Run"), "LB / RB");
    Click("SettingsBackButton");
    Frames(1);
    EXPECT_EQ(ui.Focused()->entity().Name(), "PauseSettingsButton") << "back where it was opened from";
    EXPECT_EQ(Ui().PausedFor(), PauseReason::Button) << "still paused";
}

TEST_F(SettingsMenuTest, EachWidgetWritesItsOwnKeyAtOnce) {
    const eng::SettingStore& store = world.Settings();
    // Works without a click because opening the screen puts the focus on MusicVolume.
    ui.Navigate(eng::NavDirection::Left);  // music 1 -> 0.9
    ui.Navigate(eng::NavDirection::Left);
    // The default of -1 makes the check fail if the key was never written. Two float steps of 0.1
    // need not land exactly on 0.8, so the comparison allows a small error.
    EXPECT_NEAR(store.GetFloat(eng::Audio::kMusicVolumeKey, -1), 0.8f, 1e-5f);
    EXPECT_NEAR(eng::Audio::Current().BusVolume(eng::SoundBus::Music), 0.8f, 1e-5f);
    world.Find("EffectsVolume")->Get<eng::Slider>()->SetValue(0.25f);
    EXPECT_NEAR(eng::Audio::Current().BusVolume(eng::SoundBus::Effects), 0.25f, 1e-5f);
    struct Case {
        const char* toggle;
        const char* key;
        // The stored value after a single click, so it is the opposite of the starting state:
        // Rumble starts on and goes to 0, the others start off and go to 1.
        int after;
    } cases[] = {{"Fullscreen", SettingKeys::kFullscreen, 1},     {"HitPause", HitFeel::kHitPauseKey, 1},
                 {"Rumble", SettingKeys::kRumble, 0},             {"TouchShow", SettingKeys::kTouchShow, 1},
                 {"TouchLeftHanded", SettingKeys::kTouchLeftHanded, 1}};
    // The fixture's store has hit pause off.
    for (const Case& c : cases) {
        Click(c.toggle);
        // With -1 as the default, a key that was never written cannot pass for the 0 expected of
        // Rumble.
        EXPECT_EQ(store.GetInt(c.key, -1), c.after) << c.toggle;
    }
    EXPECT_FALSE(store.HasKey("MaxHealth")) << "none of the game's stored keys";
}

TEST_F(SettingsMenuTest, ABindingButtonTakesTheNextKeyAndRefusesOneInUse) {
    Click("Key.Attack1");
    Frames(1);
    EXPECT_EQ(TextOf("Key.Attack1"), "press a key");
    // Offer answers true although K is then refused, so its result does not tell whether the
    // binding changed. The message and the codes below do.
    EXPECT_TRUE(Binds().Offer(eng::Device::Keyboard, SDL_SCANCODE_K));
    Frames(1);
    EXPECT_EQ(Message(), "K is already Attack 2");
    EXPECT_EQ(Binds().Codes(eng::Device::Keyboard, eng::Action::Attack1), std::vector<int>{SDL_SCANCODE_J});

    Click("Key.Attack1");
    EXPECT_TRUE(Binds().Offer(eng::Device::Keyboard, SDL_SCANCODE_U));
    Frames(1);
    EXPECT_EQ(TextOf("Key.Attack1"), "U");
    // The store key is "Bind." followed by the button's name, and the value is the raw scancode.
    EXPECT_EQ(world.Settings().GetInt("Bind.Key.Attack1", -1), SDL_SCANCODE_U);

    Click("Pad.Mute");
    EXPECT_TRUE(Binds().Offer(eng::Device::Pad, SDL_CONTROLLER_BUTTON_BACK));
    Frames(1);
    EXPECT_EQ(world.Settings().GetInt("Bind.Pad.Mute", -1), SDL_CONTROLLER_BUTTON_BACK);

    Click("ResetBindingsButton");
    EXPECT_EQ(TextOf("Key.Attack1"), "J");
    // Reset removes the stored keys instead of writing the defaults into them, so the label's J
    // comes from the built-in binding.
    EXPECT_FALSE(world.Settings().HasKey("Bind.Key.Attack1"));
    EXPECT_FALSE(world.Settings().HasKey("Bind.Pad.Mute"));
}

TEST_F(SettingsMenuTest, AWaitingBindingGivesUpAfterAWhile) {
    Click("Pad.Grab");
    EXPECT_TRUE(Binds().Capturing(eng::Device::Pad));
    // Runs just past the limit, taken from the menu's own constant so the test follows a change to
    // it.
    Seconds(SettingsMenu::kCaptureSeconds + 0.1);
    EXPECT_FALSE(Binds().Capturing());
    EXPECT_EQ(TextOf("Pad.Grab"), "X");
    EXPECT_EQ(Message(), "No key pressed: the binding is kept");
}
