// Keyboard, touch controls and gamepad dead zone, fed SDL events as the window would.

#include <gtest/gtest.h>

#include "engine/input/GamepadInput.h"
#include "engine/input/InputFrame.h"
#include "engine/input/KeyboardInput.h"
#include "engine/input/SdlEvent.h"
#include "engine/input/TouchControls.h"
#include "tests/support/SdlEvents.h"

namespace {

SDL_Event KeyEvent(SDL_Scancode sc, bool down) { return test::Key(down ? SDL_KEYDOWN : SDL_KEYUP, sc); }

// Each call is one frame for the source. It starts from an empty InputFrame and uses up any tap
// the source remembered, so a second call stands for the next frame.
eng::InputFrame Poll(eng::InputSource& s) {
    eng::InputFrame f;
    s.Poll(f);
    return f;
}

}  // namespace

TEST(KeyboardInput, ArrowsAndWasdDriveTheAxesKeysHold) {
    struct Case {
        std::vector<SDL_Scancode> down;
        float h, v;
    } cases[] = {
        {{SDL_SCANCODE_RIGHT}, 1, 0}, {{SDL_SCANCODE_A}, -1, 0},  {{SDL_SCANCODE_W}, 0, 1},
        {{SDL_SCANCODE_DOWN}, 0, -1}, {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0, 0},  // both ways cancel
        {{SDL_SCANCODE_D, SDL_SCANCODE_S}, 1, -1},
    };
    for (const Case& c : cases) {
        // A new keyboard for each row, since no key-up is sent and held keys would otherwise carry
        // over.
        eng::KeyboardInput k;
        for (SDL_Scancode sc : c.down) EXPECT_TRUE(k.Handle(eng::AsPlatformEvent(KeyEvent(sc, true))));
        const eng::InputFrame f = Poll(k);
        EXPECT_EQ(f.horizontal, c.h);
        EXPECT_EQ(f.vertical, c.v);
    }
    eng::KeyboardInput k;
    for (SDL_Scancode sc : {SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_ESCAPE,
                            SDL_SCANCODE_I, SDL_SCANCODE_M})
        k.Handle(eng::AsPlatformEvent(KeyEvent(sc, true)));
    // A key with no use is reported as not handled.
    EXPECT_FALSE(k.Handle(eng::AsPlatformEvent(KeyEvent(SDL_SCANCODE_Q, true))));
    eng::InputFrame f = Poll(k);
    for (eng::Key key : {eng::Key::J, eng::Key::K, eng::Key::L, eng::Key::LeftShift, eng::Key::Escape, eng::Key::I, eng::Key::M})
        EXPECT_TRUE(f.Held(key));
    k.Handle(eng::AsPlatformEvent(KeyEvent(SDL_SCANCODE_J, false)));
    EXPECT_FALSE(Poll(k).Held(eng::Key::J));
}

TEST(KeyboardInput, ATapLetGoWithinOneFrameCountsForThatFrameOnly) {
    eng::KeyboardInput k;
    k.Handle(eng::AsPlatformEvent(KeyEvent(SDL_SCANCODE_J, true)));
    // Both events arrive before the first poll. Reading only the current key state would miss the
    // tap, so the press has to be remembered until one poll has reported it.
    k.Handle(eng::AsPlatformEvent(KeyEvent(SDL_SCANCODE_J, false)));
    EXPECT_TRUE(Poll(k).Held(eng::Key::J));
    EXPECT_FALSE(Poll(k).Held(eng::Key::J));
}

// No key-up events are sent, so the focus event alone must clear the keys or the player would keep
// walking. J has not been polled yet either, so its remembered press has to be dropped too.
TEST(KeyboardInput, LosingFocusLetsGoOfEverything) {
    eng::KeyboardInput k;
    k.Handle(eng::AsPlatformEvent(KeyEvent(SDL_SCANCODE_RIGHT, true)));
    k.Handle(eng::AsPlatformEvent(KeyEvent(SDL_SCANCODE_J, true)));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    k.Handle(eng::AsPlatformEvent(e));
    const eng::InputFrame f = Poll(k);
    EXPECT_EQ(f.horizontal, 0);
    EXPECT_FALSE(f.Held(eng::Key::J));
}

TEST(TouchControls, StickAndButtonsFollowFingers) {
    eng::TouchControls t;
    t.visible = true;
    const int w = 1280, h = 720;
    const eng::Vec2 c = eng::TouchControls::kStickCentre;
    // At 1280x720 the layout fills the window at scale 1, so layout points can be used as window
    // pixels. A finger on the rim, one radius from the centre, gives full deflection.
    t.Down(1, {c.x + eng::TouchControls::kStickRadius, c.y}, w, h);
    EXPECT_NEAR(Poll(t).horizontal, 1, 1e-5f);
    // Two radii out still reads 1, as the stick is clamped at its rim. Window y grows downwards,
    // so subtracting from it pushes the stick up, which is positive.
    t.Move(1, {c.x, c.y - eng::TouchControls::kStickRadius * 2}, w, h);  // beyond the rim, upwards
    EXPECT_NEAR(Poll(t).vertical, 1, 1e-5f);
    t.Move(1, {c.x + 10, c.y}, w, h);  // inside the dead zone
    EXPECT_EQ(Poll(t).horizontal, 0);

    for (const auto& b : eng::TouchControls::Buttons()) {
        // Finger 1 is still on the stick here; buttons follow their own finger id, so Up(2) lets
        // go of the button alone.
        t.Down(2, b.centre, w, h);
        EXPECT_TRUE(Poll(t).Held(b.key)) << b.label;
        t.Up(2);
        EXPECT_FALSE(Poll(t).Held(b.key)) << b.label;
    }
    t.visible = false;
    t.Down(3, eng::TouchControls::Buttons()[0].centre, w, h);
    EXPECT_FALSE(Poll(t).Held(eng::TouchControls::Buttons()[0].key)) << "hidden controls give nothing";
}

TEST(TouchControls, LetterboxedWindowMapsFingersToTheSameControls) {
    eng::TouchControls t;
    t.visible = true;
    // A 4:3 window shows the 16:9 layout with bars above and below.
    const int w = 1280, h = 960;
    const eng::Vec2 j = eng::TouchControls::Buttons()[0].centre;
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = j.x / w;
    // SDL finger positions are fractions of the window. The 720-high layout sits in a 960-high
    // window at scale 1, leaving bars of (960 - 720) / 2 = 120, so y shifts by 120 and x does not.
    e.tfinger.y = (j.y + 120) / h;
    EXPECT_TRUE(t.Handle(eng::AsPlatformEvent(e), w, h));
    EXPECT_TRUE(Poll(t).Held(eng::TouchControls::Buttons()[0].key));
    e.type = SDL_FINGERUP;
    EXPECT_TRUE(t.Handle(eng::AsPlatformEvent(e), w, h));
    EXPECT_FALSE(Poll(t).Held(eng::TouchControls::Buttons()[0].key));
}

TEST(GamepadInput, DeadZoneIsCutAndTheRestRescaled) {
    EXPECT_EQ(eng::GamepadInput::ApplyDeadZone(0.2f), 0);
    EXPECT_EQ(eng::GamepadInput::ApplyDeadZone(-0.25f), 0);
    EXPECT_NEAR(eng::GamepadInput::ApplyDeadZone(1), 1, 1e-6f);
    // What lies beyond 0.25 is stretched back to the full range with its sign kept: (0.625 - 0.25)
    // / (1 - 0.25) = 0.5, so -0.625 gives -0.5. The output therefore starts from 0 at the zone's
    // edge instead of jumping.
    EXPECT_NEAR(eng::GamepadInput::ApplyDeadZone(-0.625f), -0.5f, 1e-6f);
}
