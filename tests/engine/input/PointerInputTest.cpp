// Fingers, the mouse and a pad's A on the UI, fed SDL events in the order the
// window hands them on: the touch controls first, then the UI.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/InputFrame.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlEvent.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiViewport.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/SdlEvents.h"

using eng::Vec2;

namespace {

// The stage's HUD with a shield button, a button under the J control and
// one under the stick, and a pause menu whose centred button reaches into
// the stick's zone. Positions are reference pixels.
struct PointerInputTest : ::testing::Test, test::UiTestWorld {
    eng::UiSystem ui{world};
    eng::TouchControls touch;
    eng::PointerInput pointer;
    std::map<std::string, int> presses;
    int w = 1280, h = 720;
    eng::Entity* menu = nullptr;

    PointerInputTest() {
        eng::Entity* canvas = Widget("Canvas", nullptr, 0, 0, 1280, 720);
        Button("ShieldButton", canvas, 1100, 140, 160, 56);
        Button("UpgradesButton", canvas, 20, 76, 180, 56);
        Button("UnderJ", canvas, 1100, 560, 120, 100);
        Button("UnderStick", canvas, 100, 450, 240, 180);
        menu = Widget("PauseMenu", canvas, 0, 0, 1280, 720);
        menu->Add<eng::Image>();
        Button("ResumeButton", menu, 490, 308, 300, 64);
        menu->SetActive(false);
        touch.visible = true;
        touch.ui = &ui;
    }

    void Button(const std::string& name, eng::Entity* parent, float x, float y, float bw, float bh) {
        Widget(name, parent, x, y, bw, bh)->Add<eng::Button>()->OnClick().Add([this, name] { ++presses[name]; });
    }

    void Send(const SDL_Event& e) {
        const eng::PlatformEvent& pe = eng::AsPlatformEvent(e);
        if (!touch.Handle(pe, w, h)) pointer.Handle(pe, ui, w, h);
    }
    // A finger at a reference point of the letterboxed layout.
    SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, Vec2 ref, SDL_TouchID device = 1) const {
        return test::Finger(type, id, eng::UiViewport::Letterbox(w, h).ToWindow(ref), w, h, device);
    }
    void Finger(Uint32 type, SDL_FingerID id, Vec2 ref) { Send(FingerEvent(type, id, ref)); }
    SDL_Event MouseEvent(Uint32 type, Vec2 ref, Uint32 which = 0) const {
        return test::MouseButton(type, eng::UiViewport::Letterbox(w, h).ToWindow(ref), which);
    }
    eng::InputFrame Controls() {
        eng::InputFrame f;
        touch.Poll(f);
        return f;
    }
};

const Vec2 kShield{1180, 168};

}  // namespace

TEST_F(PointerInputTest, FingerTapPressesTheButtonItWentDownAndUpOn) {
    struct Case {
        const char* what;
        int w, h;
        Vec2 down, up;
        int presses;
    } cases[] = {
        {"on the button", 1280, 720, kShield, kShield, 1},
        {"letterboxed 4:3 window, bars above and below", 1280, 960, kShield, kShield, 1},
        {"scaled 1080p window", 1920, 1080, kShield, kShield, 1},
        {"slid off before the lift", 1280, 720, kShield, {900, 168}, 0},
        {"down elsewhere, up on it", 1280, 720, {900, 168}, kShield, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presses.clear();
        w = c.w, h = c.h;
        Finger(SDL_FINGERDOWN, 3, c.down);
        Finger(SDL_FINGERUP, 3, c.up);
        EXPECT_EQ(presses["ShieldButton"], c.presses);
    }
}

TEST_F(PointerInputTest, FingerOnATouchControlIsNotAClick) {
    const auto& j = eng::TouchControls::Buttons()[0];
    Finger(SDL_FINGERDOWN, 1, j.centre);
    EXPECT_TRUE(Controls().Held(j.key));
    Finger(SDL_FINGERUP, 1, j.centre);
    EXPECT_FALSE(Controls().Held(j.key));
    EXPECT_EQ(presses["UnderJ"], 0);
}

TEST_F(PointerInputTest, SecondFingerPressesAButtonWhileTheStickIsHeld) {
    // SDL copies only the first finger as a mouse, so this needs the finger itself.
    const Vec2 c = eng::TouchControls::kStickCentre;
    Finger(SDL_FINGERDOWN, 1, {c.x + eng::TouchControls::kStickRadius, c.y});
    Finger(SDL_FINGERDOWN, 2, kShield);
    Finger(SDL_FINGERUP, 2, kShield);
    EXPECT_EQ(presses["ShieldButton"], 1);
    EXPECT_NEAR(Controls().horizontal, 1, 1e-5f) << "the stick is still held";
}

TEST_F(PointerInputTest, OnlyTheFirstFingerOnTheUiPresses) {
    const Vec2 upgrades{110, 104};
    Finger(SDL_FINGERDOWN, 1, kShield);
    Finger(SDL_FINGERDOWN, 2, upgrades);
    Finger(SDL_FINGERUP, 2, upgrades);
    Finger(SDL_FINGERUP, 1, kShield);
    EXPECT_EQ(presses, (std::map<std::string, int>{{"ShieldButton", 1}}));
    // The next finger works the UI again.
    Finger(SDL_FINGERDOWN, 2, upgrades);
    Finger(SDL_FINGERUP, 2, upgrades);
    EXPECT_EQ(presses["UpgradesButton"], 1);
}

TEST_F(PointerInputTest, SdlsCopiesOfFingerAndMouseDoNotPressTwice) {
    // SDL sends a finger's mouse copy just before the finger, and the mouse's
    // finger copy (when asked for) just after the mouse.
    const std::vector<SDL_Event> fingerWithCopy{
        MouseEvent(SDL_MOUSEBUTTONDOWN, kShield, SDL_TOUCH_MOUSEID), FingerEvent(SDL_FINGERDOWN, 1, kShield),
        MouseEvent(SDL_MOUSEBUTTONUP, kShield, SDL_TOUCH_MOUSEID), FingerEvent(SDL_FINGERUP, 1, kShield)};
    const std::vector<SDL_Event> mouseWithCopy{
        MouseEvent(SDL_MOUSEBUTTONDOWN, kShield), FingerEvent(SDL_FINGERDOWN, 0, kShield, SDL_MOUSE_TOUCHID),
        MouseEvent(SDL_MOUSEBUTTONUP, kShield), FingerEvent(SDL_FINGERUP, 0, kShield, SDL_MOUSE_TOUCHID)};
    for (const auto* events : {&fingerWithCopy, &mouseWithCopy}) {
        presses.clear();
        for (const SDL_Event& e : *events) Send(e);
        EXPECT_EQ(presses["ShieldButton"], 1);
    }
}

TEST_F(PointerInputTest, StickZoneLeavesMenuButtonsToTheUi) {
    menu->SetActive(true);
    const Vec2 resumeLeftEnd{510, 340};  // lower left of the screen: the stick's zone
    Finger(SDL_FINGERDOWN, 1, resumeLeftEnd);
    EXPECT_EQ(Controls().horizontal, 0);
    Finger(SDL_FINGERUP, 1, resumeLeftEnd);
    EXPECT_EQ(presses["ResumeButton"], 1);

    menu->SetActive(false);
    // The drawn stick stays the stick's, whatever is under it.
    const Vec2 c = eng::TouchControls::kStickCentre;
    Finger(SDL_FINGERDOWN, 2, {c.x + eng::TouchControls::kStickRadius, c.y});
    EXPECT_NEAR(Controls().horizontal, 1, 1e-5f);
    Finger(SDL_FINGERUP, 2, {c.x + eng::TouchControls::kStickRadius, c.y});
    EXPECT_EQ(presses["UnderStick"], 0);
}
