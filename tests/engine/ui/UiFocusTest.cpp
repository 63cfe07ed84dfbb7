// Focus for keyboard and pad players, on a layout like the stage's: a HUD,
// an escape panel and a pause menu over it, a small panel holding a grid of
// buttons and a slider, and a title page whose buttons are siblings of its
// backdrop. Then the navigator that drives it from the Input service.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SliderControl.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestWorld.h"

using eng::Entity;

namespace {

// The test world is a base class, so world is built before the ui member that takes it. Widgets
// are created in draw order, with a later sibling above an earlier one: on the canvas PauseMenu
// lies over EscapePanel, and Panel over both. Reordering the constructor would change which screen
// counts as the top one.
struct UiFocus : ::testing::Test, test::UiTestWorld {
    eng::UiSystem ui{world};
    std::map<std::string, int> presses;
    std::map<std::string, Entity*> named;  // World::Find sees active entities only

    UiFocus() {
        Entity* canvas = Widget("Canvas", nullptr, 0, 0, 1280, 720);
        Entity* hud = Widget("Hud", canvas, 0, 0, 1280, 720);  // no backdrop: play goes on behind it
        Button("PauseButton", hud, 1196, 76, 64, 64);
        Entity* escape = Screen("EscapePanel", canvas);
        Button("ContinueButton", escape, 490, 338, 300, 64);
        Button("LeaveButton", escape, 490, 422, 300, 64);
        Entity* pause = Screen("PauseMenu", canvas);
        Button("ResumeButton", pause, 490, 308, 300, 64);
        Button("RestartButton", pause, 490, 392, 300, 64);
        // A card over the Resume button, shown on demand.
        named["Card"] = Widget("Card", pause, 400, 280, 480, 100);
        // The card spans y 280 to 380, which hides all of ResumeButton (308 to 372) and none of
        // RestartButton, which starts at 392. It is created after both buttons so that it is drawn
        // over them.
        named["Card"]->Add<eng::Image>();
        named["Card"]->SetActive(false);

        // A small panel (not covering the screen): a 2x2 grid and a volume slider under it.
        Entity* panel = named["Panel"] = Widget("Panel", canvas, 340, 160, 600, 400);
        // The image gives the panel a backdrop, yet at 600x400 it leaves the HUD's PauseButton
        // uncovered to its right. Focus has to stay inside the panel even though that button is in
        // plain view.
        panel->Add<eng::Image>();
        Button("TopLeft", panel, 40, 40, 200, 60);
        Button("TopRight", panel, 360, 40, 200, 60);
        Button("BottomLeft", panel, 40, 140, 200, 60);
        Button("BottomRight", panel, 360, 140, 200, 60);
        Entity* volume = named["Volume"] = Widget("Volume", panel, 40, 240, 520, 40);
        volume->Add<eng::Slider>()->SetValue(0.5f);
        // The control is what takes focus and pointer presses, while the Slider beside it holds
        // the value.
        volume->Add<eng::SliderControl>();
        Button("Close", panel, 200, 320, 200, 60);
        // The flag is what Back looks for. The click handler only counts, so pressing Close leaves
        // the panel open until a test hides it.
        named["Close"]->Get<eng::Button>()->cancel = true;
        panel->SetActive(false);

        // This root has no rect, and its buttons are not children of the image behind them. A
        // search for buttons inside the backdrop alone would find none here.
        Entity* title = named["TitlePage"] = world.CreateEntity("TitlePage");
        Widget("Backdrop", title, 0, 0, 1280, 720)->Add<eng::Image>();
        Button("PlayButton", title, 480, 370, 320, 80);
        Button("QuitButton", title, 480, 474, 320, 72);
        title->SetActive(false);
    }

    // Builds a full-size menu that stays hidden until a test shows it. The image matters: Hud has
    // the same size but no image, and its button is never offered as a default in these tests.
    Entity* Screen(const std::string& name, Entity* parent) {
        Entity* e = named[name] = Widget(name, parent, 0, 0, 1280, 720);
        e->Add<eng::Image>();
        e->SetActive(false);
        return e;
    }
    // The handler keeps its own copy of the name, because the parameter is a reference that may be
    // gone by the time of the click.
    void Button(const std::string& name, Entity* parent, float x, float y, float w, float h) {
        (named[name] = Widget(name, parent, x, y, w, h))->Add<eng::Button>()->OnClick().Add([this, name] { ++presses[name]; });
    }
    std::string DefaultName() const {
        const eng::Selectable* s = ui.DefaultButton();
        return s ? s->entity().Name() : "(none)";
    }
    std::string FocusName() const {
        const eng::Selectable* s = ui.Focused();
        return s ? s->entity().Name() : "(none)";
    }
};

}  // namespace

TEST_F(UiFocus, IsTheTopScreensFirstReachableButton) {
    struct Case {
        const char* what;
        std::vector<const char*> shown;
        std::vector<const char*> notInteractable;
        const char* expected;
    } cases[] = {
        {"in play the HUD has none", {}, {}, "(none)"},
        {"the pause menu's first", {"PauseMenu"}, {}, "ResumeButton"},
        {"the escape panel's first", {"EscapePanel"}, {}, "ContinueButton"},
        {"the pause menu drawn over the escape panel", {"EscapePanel", "PauseMenu"}, {}, "ResumeButton"},
        {"one that cannot be pressed is passed over", {"PauseMenu"}, {"ResumeButton"}, "RestartButton"},
        {"one hidden under a card is passed over", {"PauseMenu", "Card"}, {}, "RestartButton"},
        {"the title page's buttons follow its backdrop", {"TitlePage"}, {}, "PlayButton"},
        {"none on a screen whose buttons cannot be pressed", {"EscapePanel"}, {"ContinueButton", "LeaveButton"}, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // at() throws on a misspelt name, where [] would insert a null entity and crash on the
        // call.
        for (const char* name : c.shown) named.at(name)->SetActive(true);
        for (const char* name : c.notInteractable) named.at(name)->Get<eng::Button>()->interactable = false;
        EXPECT_EQ(DefaultName(), c.expected);
        // The rows share one fixture, so each must hide its screens and restore its buttons, or
        // the next row would start from the wrong layout.
        for (const char* name : c.shown) named.at(name)->SetActive(false);
        for (const char* name : c.notInteractable) named.at(name)->Get<eng::Button>()->interactable = true;
    }
}

TEST_F(UiFocus, SubmitPressesItAndNothingInPlay) {
    // With no screen open there is nothing to confirm, so a confirm press during play must return
    // null and must not pause the game.
    EXPECT_EQ(ui.Submit(), nullptr);
    EXPECT_TRUE(presses.empty()) << "the HUD's pause button is for pointers";

    named.at("PauseMenu")->SetActive(true);
    const eng::Selectable* pressed = ui.Submit();
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->entity().Name(), "ResumeButton");
    // Comparing the whole map also proves that no other button was pressed.
    EXPECT_EQ(presses, (std::map<std::string, int>{{"ResumeButton", 1}}));
}

TEST_F(UiFocus, ArrowsMoveAlongTheLayout) {
    named.at("Panel")->SetActive(true);
    EXPECT_EQ(FocusName(), "TopLeft") << "focus starts on the first";
    // The slider's centre is 160 from the centres of both columns, so going up from it is a tie
    // between BottomLeft and BottomRight. The expected winner is BottomLeft, the one created
    // first.
    struct Step {
        eng::NavDirection d;
        const char* to;
    } steps[] = {
        {eng::NavDirection::Right, "TopRight"}, {eng::NavDirection::Right, "TopRight"},  // nothing further: stays
        {eng::NavDirection::Down, "BottomRight"}, {eng::NavDirection::Left, "BottomLeft"},
        {eng::NavDirection::Down, "Volume"},      {eng::NavDirection::Down, "Close"},
        {eng::NavDirection::Up, "Volume"},        {eng::NavDirection::Up, "BottomLeft"},
        {eng::NavDirection::Up, "TopLeft"},
    };
    for (const Step& s : steps) {
        ui.Navigate(s.d);
        EXPECT_EQ(FocusName(), s.to);
    }
    EXPECT_EQ(presses.count("PauseButton"), 0u) << "the HUD under a panel is not reached";
}

TEST_F(UiFocus, AFocusedSliderTakesLeftAndRight) {
    named.at("Panel")->SetActive(true);
    ui.SetFocus(named.at("Volume")->Get<eng::SliderControl>());
    auto* slider = named.at("Volume")->Get<eng::Slider>();
    // One press moves the value by 0.1 and keeps the focus in place: 0.5 goes to 0.6, then two
    // presses left bring it to 0.4.
    ui.Navigate(eng::NavDirection::Right);
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f);
    ui.Navigate(eng::NavDirection::Left);
    ui.Navigate(eng::NavDirection::Left);
    EXPECT_NEAR(slider->Value(), 0.4f, 1e-5f);
    EXPECT_EQ(FocusName(), "Volume");
    // A click on it sets the value where it lands.
    const eng::UiRect r = named.at("Volume")->Get<eng::RectTransform>()->ScreenRect(1280, 720);
    // At 1280x720 the scale is 1, so the slider starts at x = 340 + 40 = 380 and the click lands
    // at 380 + 520 * 0.75 = 770.
    const eng::Vec2 at{r.x + r.width * 0.75f, r.y + r.height * 0.5f};
    ui.PointerDown(at, 1280, 720);
    ui.PointerUp(at, 1280, 720);
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);
}

TEST_F(UiFocus, SubmitPressesTheFocusedAndBackTheCancelButton) {
    named.at("Panel")->SetActive(true);
    ui.Navigate(eng::NavDirection::Down);
    EXPECT_EQ(ui.Submit()->entity().Name(), "BottomLeft");
    EXPECT_TRUE(ui.Back());
    EXPECT_EQ(presses, (std::map<std::string, int>{{"BottomLeft", 1}, {"Close", 1}}));
    named.at("Panel")->SetActive(false);
    named.at("PauseMenu")->SetActive(true);
    EXPECT_FALSE(ui.Back()) << "a screen without a cancel button has no way back";
}

// Focus is remembered per screen. Covering the pause menu with the panel must not lose its place
// on RestartButton, but closing it for good must.
TEST_F(UiFocus, AScreenOnTopAgainGetsItsFocusBack) {
    named.at("PauseMenu")->SetActive(true);
    ui.Navigate(eng::NavDirection::Down);
    EXPECT_EQ(FocusName(), "RestartButton");
    named.at("Panel")->SetActive(true);  // drawn over the pause menu
    EXPECT_EQ(FocusName(), "TopLeft");
    named.at("Panel")->SetActive(false);
    EXPECT_EQ(FocusName(), "RestartButton");
    named.at("PauseMenu")->SetActive(false);
    // This has to run while the menu is hidden, since it drops what is remembered for screens that
    // are closed. Showing the menu first would bring RestartButton back.
    ui.ForgetClosedScreens();
    named.at("PauseMenu")->SetActive(true);
    EXPECT_EQ(FocusName(), "ResumeButton") << "a menu opened anew starts at the top";
}

namespace {

// The navigator on the same layout, fed frames as the Input service would.
struct UiNavigatorTest : UiFocus {
    eng::Input input;
    eng::UiNavigator nav;

    // Plays one 60 Hz frame. Each call starts from an empty InputFrame, so a key left out of the
    // list counts as released. The input is set before the navigator runs, which may then hide
    // keys from later readers.
    void Frame(float h, float v, std::vector<eng::Key> keys = {}) {
        eng::InputFrame f;
        f.horizontal = h;
        f.vertical = v;
        for (eng::Key k : keys) f.Hold(k);
        input.Set(f);
        nav.Update(input, ui, 1.0f / 60);
    }
};

}  // namespace

TEST_F(UiNavigatorTest, APushMovesOnceThenRepeatsWhileHeld) {
    named.at("PauseMenu")->SetActive(true);
    Frame(0, -1);  // stick down
    EXPECT_EQ(FocusName(), "RestartButton");
    // Reversing the stick counts as a new push and moves at once, with no centred frame between.
    Frame(0, 1);
    EXPECT_EQ(FocusName(), "ResumeButton");
    named.at("PauseMenu")->SetActive(false);
    named.at("Panel")->SetActive(true);
    // Centring the stick first makes the next push a fresh one, so the count below starts with an
    // immediate step.
    Frame(0, 0);
    int frames = 0;
    while (FocusName() != "Close" && frames < 120) Frame(0, -1), ++frames;
    // Three steps down: at once, after the delay, then one repeat later.
    const float expected = 1 + (eng::UiNavigator::kRepeatDelay + eng::UiNavigator::kRepeatEvery) * 60;
    // The first step takes one frame and the two waits take the rest at 60 frames a second. The
    // margin allows for a wait ending only on a whole frame.
    EXPECT_NEAR(frames, expected, 1.5f);
}

TEST_F(UiNavigatorTest, ConfirmAndBackAreHeldBackFromTheGame) {
    Frame(0, 0, {eng::Key::Enter, eng::Key::J});
    EXPECT_TRUE(presses.empty()) << "in play the navigator leaves the keys alone";
    EXPECT_TRUE(input.GetKey(eng::Key::J));

    // Enter must be let go before the panel opens, or the next frame would only continue the old
    // hold and press nothing.
    Frame(0, 0);
    named.at("Panel")->SetActive(true);
    Frame(0, 0, {eng::Key::Enter, eng::Key::J});  // pad A: confirm and punch
    EXPECT_EQ(presses["TopLeft"], 1);
    EXPECT_FALSE(input.GetKey(eng::Key::J)) << "the press that worked the menu is no punch";
    Frame(0, 0, {eng::Key::Enter, eng::Key::J});
    EXPECT_EQ(presses["TopLeft"], 1) << "a held key presses once";
    EXPECT_FALSE(input.GetKey(eng::Key::J)) << "it stays out until let go";

    // Releasing everything ends the hold on Enter and J, so that Escape arrives alone as a new
    // press.
    Frame(0, 0);
    Frame(0, 0, {eng::Key::Escape});
    EXPECT_EQ(presses["Close"], 1) << "Escape goes back in a menu";
    EXPECT_FALSE(input.GetKey(eng::Key::Escape)) << "and opens no escape panel";
    Frame(0, 0);
    Frame(0, 0, {eng::Key::Back});
    EXPECT_EQ(presses["Close"], 2);
}
