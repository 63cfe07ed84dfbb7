// A pad's buttons and sticks to the game's axes and keys, on an SDL virtual
// game controller plugged in and out through the window's device events.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/GamepadInput.h"
#include "engine/input/InputFrame.h"
#include "engine/input/SdlEvent.h"

namespace {

// Every test gets its own virtual pad and its own pad_. joystick_ is the test's side, through
// which buttons and axes are set. pad_ learns of the pad only from device events, so a test calls
// Plug or PlugInto before it expects any input.
class GamepadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here still runs TearDown, which is why index_ and joystick_ start at values that
        // mean nothing was attached or opened.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no SDL game controllers: " << SDL_GetError();
        // The pad gets one raw axis and one raw button for each SDL controller constant and no
        // hats, so the tests can pass SDL_CONTROLLER_BUTTON_* and SDL_CONTROLLER_AXIS_* straight
        // in as raw numbers.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ < 0) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        instance_ = SDL_JoystickInstanceID(joystick_);
    }
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Builds the event by hand and returns what Handle answers. SDL gives `which` two meanings: a
    // device index when a pad is added, an instance id when it is removed. Callers therefore pass
    // index_ for the first and instance_ for the second.
    bool Device(Uint32 type, int which) {
        SDL_Event e{};
        e.type = type;
        e.cdevice.which = which;
        return pad_.Handle(eng::AsPlatformEvent(e));
    }
    void Plug() { ASSERT_TRUE(Device(SDL_CONTROLLERDEVICEADDED, index_)); }
    /// Plugs the virtual pad into another source (one with bindings of its own).
    void PlugInto(eng::GamepadInput& pad) const {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = index_;
        pad.Handle(eng::AsPlatformEvent(e));
    }
    // Lets go of everything on the pad. A virtual trigger's raw -32768..32767
    // reads 0..1, so at rest it sits at the bottom.
    void Release() {
        // The axis loop also puts both triggers at 0, which is about half pulled, so the trigger
        // loop has to come after it.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(joystick_, b, 0);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) SDL_JoystickSetVirtualAxis(joystick_, a, 0);
        for (auto t : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            SDL_JoystickSetVirtualAxis(joystick_, t, -32768);
    }
    eng::InputFrame Poll() {
        // Values set on a virtual joystick take effect only at SDL's next update, so this must
        // come before pad_.Poll. Nothing here hands SDL's event queue to pad_; it sees a button
        // event only when a test calls Handle itself.
        SDL_GameControllerUpdate();
        eng::InputFrame f;
        pad_.Poll(f);
        return f;
    }

    eng::GamepadInput pad_;
    int index_ = -1;
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace

TEST_F(GamepadInputTest, ButtonsAndSticksReachEveryControl) {
    Plug();
    ASSERT_EQ(pad_.Connected(), 1);
    struct Case {
        const char* what;
        std::optional<SDL_GameControllerButton> button;
        std::optional<SDL_GameControllerAxis> axis;
        // Raw axis position. For a trigger, -16384 is (-16384 + 32768) / 65535, about a quarter of
        // its pull, and that must not run. For the stick, 6000 / 32767 is about 0.18, which the
        // dead zone cuts to 0.
        Sint16 value;
        // Expected axes. SDL's stick Y grows downwards while the frame's vertical grows upwards,
        // so a raw -32767 is expected as +1.
        float h, v;
        std::vector<eng::Key> keys;
    } cases[] = {
        {"A punches (and confirms)", SDL_CONTROLLER_BUTTON_A, {}, 0, 0, 0, {eng::Key::J, eng::Key::Enter}},
        {"B kicks (and goes back)", SDL_CONTROLLER_BUTTON_B, {}, 0, 0, 0, {eng::Key::K, eng::Key::Back}},
        {"X grabs", SDL_CONTROLLER_BUTTON_X, {}, 0, 0, 0, {eng::Key::L}},
        {"Y is the shield", SDL_CONTROLLER_BUTTON_Y, {}, 0, 0, 0, {eng::Key::I}},
        {"Start pauses", SDL_CONTROLLER_BUTTON_START, {}, 0, 0, 0, {eng::Key::Escape}},
        {"left shoulder runs", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}, 0, 0, 0, {eng::Key::LeftShift}},
        {"right shoulder runs", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}, 0, 0, 0, {eng::Key::LeftShift}},
        {"a trigger pulled runs", {}, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 0, 0, {eng::Key::LeftShift}},
        {"a trigger touched does not", {}, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -16384, 0, 0, {}},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}, 0, -1, 0, {}},
        {"d-pad up is up the street", SDL_CONTROLLER_BUTTON_DPAD_UP, {}, 0, 0, 1, {}},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, 0, 0, -1, {}},
        {"stick right", {}, SDL_CONTROLLER_AXIS_LEFTX, 32767, 1, 0, {}},
        {"stick pushed away is up", {}, SDL_CONTROLLER_AXIS_LEFTY, -32767, 0, 1, {}},
        {"stick inside the dead zone", {}, SDL_CONTROLLER_AXIS_LEFTX, 6000, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one pad, so the previous row's button or axis has to be let go first or
        // it would show up in this row.
        Release();
        if (c.button) SDL_JoystickSetVirtualButton(joystick_, *c.button, 1);
        if (c.axis) SDL_JoystickSetVirtualAxis(joystick_, *c.axis, c.value);
        const eng::InputFrame f = Poll();
        EXPECT_NEAR(f.horizontal, c.h, 1e-4f);
        EXPECT_NEAR(f.vertical, c.v, 1e-4f);
        eng::InputFrame expected;
        for (eng::Key k : c.keys) expected.Hold(k);
        // Compares the whole key set, not just the listed keys, so a button that also held some
        // other key would fail. The stick and d-pad rows expect no keys at all.
        EXPECT_EQ(f.held, expected.held);
    }
}

// With both buttons down at once, each still holds its fight key and its menu key, so neither
// press hides the other.
TEST_F(GamepadInputTest, AAndBAlsoWorkTheMenus) {
    Plug();
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 1);
    const eng::InputFrame f = Poll();
    for (eng::Key k : {eng::Key::J, eng::Key::Enter, eng::Key::K, eng::Key::Back}) EXPECT_TRUE(f.Held(k));
}

TEST_F(GamepadInputTest, RemappedButtonsDriveTheirActions) {
    eng::Bindings binds;
    // pad gets the address of binds and follows changes made after construction, so binds is
    // declared first and outlives it.
    eng::GamepadInput pad(&binds);
    PlugInto(pad);
    // A button that already belongs to another action is refused, with a message naming the button
    // and that action.
    ASSERT_EQ(binds.Bind(eng::Device::Pad, eng::Action::Attack1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), "RB is already Run");
    ASSERT_EQ(binds.Bind(eng::Device::Pad, eng::Action::Attack1, SDL_CONTROLLER_BUTTON_BACK), "");
    Release();
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_BACK, 1);
    SDL_GameControllerUpdate();
    eng::InputFrame f;
    pad.Poll(f);
    EXPECT_TRUE(f.Held(eng::Key::J));
    Release();
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_GameControllerUpdate();
    eng::InputFrame g;
    pad.Poll(g);
    EXPECT_FALSE(g.Held(eng::Key::J)) << "A no longer punches";
    // Enter does not come from the Attack1 binding, so moving the punch away from A leaves menus
    // usable.
    EXPECT_TRUE(g.Held(eng::Key::Enter)) << "but still confirms in menus";
}

TEST_F(GamepadInputTest, ACaptureTakesTheNextButtonAndKeepsItOutUntilLetGo) {
    eng::Bindings binds;
    eng::GamepadInput pad(&binds);
    PlugInto(pad);
    binds.StartCapture(eng::Device::Pad, eng::Action::Grab);
    Release();
    // The button is set down on the pad as well as sent as an event. The capture works from the
    // event, while the poll below finds the button really held and has to keep it out.
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_LEFTSTICK, 1);
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSTICK;
    EXPECT_TRUE(pad.Handle(eng::AsPlatformEvent(press)));
    // An empty optional would fail here, so Handle must have completed the capture by itself,
    // before any poll.
    EXPECT_EQ(binds.TakeCaptureResult(), std::optional<std::string>(""));
    EXPECT_EQ(binds.Codes(eng::Device::Pad, eng::Action::Grab), std::vector<int>{SDL_CONTROLLER_BUTTON_LEFTSTICK});
    SDL_GameControllerUpdate();
    eng::InputFrame held;
    pad.Poll(held);
    EXPECT_FALSE(held.Held(eng::Key::L)) << "the press that bound it does not grab";
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_LEFTSTICK, 0);
    SDL_GameControllerUpdate();
    eng::InputFrame let;
    // The frame is not checked, but the poll is needed: no button-up event is sent, so this is
    // where pad can see the button released. Without it the next press would look like the same
    // long hold.
    pad.Poll(let);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_LEFTSTICK, 1);
    SDL_GameControllerUpdate();
    eng::InputFrame again;
    pad.Poll(again);
    EXPECT_TRUE(again.Held(eng::Key::L)) << "a fresh press grabs";
}

TEST_F(GamepadInputTest, ATapLetGoWithinOneFrameCountsForThatFrameOnly) {
    Plug();
    Release();
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    // Only the event is sent and the virtual button stays up, so the first poll must take J from
    // the remembered press and the second must find it used up.
    pad_.Handle(eng::AsPlatformEvent(press));  // pressed and let go before the poll
    EXPECT_TRUE(Poll().Held(eng::Key::J));
    EXPECT_FALSE(Poll().Held(eng::Key::J));
}

TEST_F(GamepadInputTest, UnpluggedPadGivesNothing) {
    Plug();
    Plug();  // SDL reports a pad present at start-up as an arrival too
    EXPECT_EQ(pad_.Connected(), 1);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_TRUE(Poll().Held(eng::Key::J));
    EXPECT_EQ(pad_.LastChange(), eng::GamepadInput::Change::None) << "a pad seen twice is no change";
    // Removal goes by instance id; index_ would be the wrong number here.
    EXPECT_TRUE(Device(SDL_CONTROLLERDEVICEREMOVED, instance_));
    EXPECT_EQ(pad_.LastChange(), eng::GamepadInput::Change::LastUnplugged) << "the game pauses for it";
    EXPECT_EQ(pad_.Connected(), 0);
    // A is still set down on the virtual joystick, so J is gone because pad_ dropped the pad, not
    // because the button was released.
    EXPECT_FALSE(Poll().Held(eng::Key::J));
}
