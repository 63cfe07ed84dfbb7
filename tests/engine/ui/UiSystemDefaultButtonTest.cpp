// The default button a confirm press (a gamepad's A) takes, on a layout like
// the stage's: a HUD, an escape panel and a pause menu over it, and a title
// page whose buttons are siblings of its backdrop.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestWorld.h"

using eng::Entity;

namespace {

// The test world comes in as a base class, so world exists before ui is built on it. The tests
// change only which screens are shown and which buttons can be pressed, then ask ui for its
// choice.
struct UiSystemDefaultButton : ::testing::Test, test::UiTestWorld {
    eng::UiSystem ui{world};
    std::map<std::string, int> presses;
    std::map<std::string, Entity*> named;  // World::Find sees active entities only

    // Creation order is draw order. PauseMenu comes after EscapePanel on the same canvas, so it
    // wins when both are shown, and within a screen the first button created is the first
    // candidate.
    UiSystemDefaultButton() {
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
        // Without the image the card would have nothing to hide the button with. Its area, x 400
        // to 880 and y 280 to 380, contains ResumeButton whole and stops short of RestartButton at
        // y 392.
        named["Card"]->Add<eng::Image>();
        named["Card"]->SetActive(false);

        // The page itself has no rect and no image; only its first child has the backdrop. The
        // buttons must therefore be found beside the backdrop, not under it.
        Entity* title = named["TitlePage"] = world.CreateEntity("TitlePage");
        Widget("Backdrop", title, 0, 0, 1280, 720)->Add<eng::Image>();
        Button("PlayButton", title, 480, 370, 320, 80);
        Button("QuitButton", title, 480, 474, 320, 72);
        title->SetActive(false);
    }

    // Registers the menu in named before hiding it, since a hidden entity can no longer be looked
    // up through the world.
    Entity* Screen(const std::string& name, Entity* parent) {
        Entity* e = named[name] = Widget(name, parent, 0, 0, 1280, 720);
        e->Add<eng::Image>();
        e->SetActive(false);
        return e;
    }
    // The lambda copies the name and counts through this, so a press shows up in presses under the
    // button's own name.
    void Button(const std::string& name, Entity* parent, float x, float y, float w, float h) {
        (named[name] = Widget(name, parent, x, y, w, h))->Add<eng::Button>()->OnClick().Add([this, name] { ++presses[name]; });
    }
    // A null result becomes "(none)", so a table row can expect no button at all.
    std::string DefaultName() const {
        const eng::Selectable* s = ui.DefaultButton();
        return s ? s->entity().Name() : "(none)";
    }
};

}  // namespace

TEST_F(UiSystemDefaultButton, IsTheTopScreensFirstReachableButton) {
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
        for (const char* name : c.shown) named.at(name)->SetActive(true);
        for (const char* name : c.notInteractable) named.at(name)->Get<eng::Button>()->interactable = false;
        EXPECT_EQ(DefaultName(), c.expected);
        // Undoes the row's changes, because all rows run against the same widgets.
        for (const char* name : c.shown) named.at(name)->SetActive(false);
        for (const char* name : c.notInteractable) named.at(name)->Get<eng::Button>()->interactable = true;
    }
}

TEST_F(UiSystemDefaultButton, SubmitPressesItAndNothingInPlay) {
    // Only the HUD is showing here, and its button must not answer a confirm press.
    EXPECT_EQ(ui.Submit(), nullptr);
    EXPECT_TRUE(presses.empty()) << "the HUD's pause button is for pointers";

    named.at("PauseMenu")->SetActive(true);
    const eng::Selectable* pressed = ui.Submit();
    // The assertion stops the test on null, which the next line would otherwise dereference.
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->entity().Name(), "ResumeButton");
    EXPECT_EQ(presses, (std::map<std::string, int>{{"ResumeButton", 1}}));
}
