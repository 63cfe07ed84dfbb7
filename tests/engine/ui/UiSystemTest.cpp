#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestWorld.h"

using eng::Entity;
using eng::UiClickError;
using eng::UiSystem;
using eng::Vec2;

namespace {

// Two panels that each have a "CloseBtn", as menus often do; only the pause
// menu is open. The world is frozen (time scale 0) as it is when paused.
struct UiSystemTest : ::testing::Test, test::UiTestWorld {
    UiSystem ui{world};
    Entity* canvas = Widget("Canvas", nullptr, 0, 0, 1280, 720);
    Entity* pauseMenu = Widget("PauseMenu", canvas, 0, 0, 1280, 720);
    Entity* cheatMenu = Widget("CheatMenu", canvas, 0, 0, 1280, 720);
    int pauseCloses = 0, cheatCloses = 0;

    UiSystemTest() {
        AddButton(Widget("CloseBtn", pauseMenu, 1000, 600, 200, 80))->OnClick().Add([this] { ++pauseCloses; });
        AddButton(Widget("CloseBtn", cheatMenu, 1000, 600, 200, 80))->OnClick().Add([this] { ++cheatCloses; });
        cheatMenu->SetActive(false);
    }

    eng::Button* AddButton(Entity* e) { return e->Add<eng::Button>(); }

    // Counts clicks on a new button.
    eng::Button* Counted(Entity* e, int& counter) {
        eng::Button* b = AddButton(e);
        b->OnClick().Add([&counter] { ++counter; });
        return b;
    }

    bool Tap(Vec2 p, int w, int h) {
        ui.PointerDown(p, w, h);
        return ui.PointerUp(p, w, h) != nullptr;
    }
};

}  // namespace

TEST_F(UiSystemTest, ClickByNamePressesTheOneActiveButton) {
    EXPECT_TRUE(ui.Click("CloseBtn"));
    EXPECT_EQ(pauseCloses, 1);
    EXPECT_EQ(cheatCloses, 0);  // its panel is closed

    pauseMenu->SetActive(false);
    cheatMenu->SetActive(true);
    EXPECT_TRUE(ui.Click("CloseBtn"));
    EXPECT_EQ(cheatCloses, 1);
    EXPECT_EQ(pauseCloses, 1);
}

TEST_F(UiSystemTest, ClickByNameWithNoActiveButtonIsAnError) {
    pauseMenu->SetActive(false);
    for (const char* name : {"CloseBtn", "NoSuchButton", "PauseMenu"}) {  // a panel is not a button
        SCOPED_TRACE(name);
        try {
            ui.Click(name);
            ADD_FAILURE() << "expected an error";
        } catch (const UiClickError& e) {
            EXPECT_EQ(e.ActiveCount(), 0);
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
        }
    }
    EXPECT_EQ(pauseCloses + cheatCloses, 0);
}

TEST_F(UiSystemTest, ClickByNameSharedByTwoActiveButtonsIsAnError) {
    cheatMenu->SetActive(true);
    try {
        ui.Click("CloseBtn");
        ADD_FAILURE() << "expected an error";
    } catch (const UiClickError& e) {
        EXPECT_EQ(e.ActiveCount(), 2);
        EXPECT_EQ(e.Name(), "CloseBtn");
    }
    EXPECT_EQ(pauseCloses + cheatCloses, 0);
}

TEST_F(UiSystemTest, ClickByNameOnADisabledOrNotInteractableButton) {
    eng::Button* b = pauseMenu->transform().Children()[0]->Get<eng::Button>();
    b->interactable = false;
    EXPECT_FALSE(ui.Click("CloseBtn"));  // found, but a click does nothing
    b->interactable = true;
    b->SetEnabled(false);
    EXPECT_THROW(ui.Click("CloseBtn"), UiClickError);
    EXPECT_EQ(pauseCloses, 0);
}

TEST_F(UiSystemTest, ClickByNameFlipsAToggle) {
    auto* t = Widget("InvencibleToggle", pauseMenu, 0, 0, 40, 40)->Add<eng::Toggle>();
    ui.Click("InvencibleToggle");
    EXPECT_TRUE(t->IsOn());
}

TEST_F(UiSystemTest, DrawOrderIsParentFirstThenSiblingsInOrder) {
    Entity* title = Widget("Title", pauseMenu, 0, 0, 10, 10);
    Widget("Icon", title, 0, 0, 5, 5);
    std::vector<std::string> names;
    for (auto* rt : ui.DrawOrder()) names.push_back(rt->entity().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "PauseMenu", "CloseBtn", "Title", "Icon"}));
}

// Widgets are found under whichever roots hold them, among entities that hold
// none, and still drawn in hierarchy order when they move between roots or go.
TEST_F(UiSystemTest, DrawOrderFollowsWidgetsAcrossRootsThatAreNotWidgets) {
    Entity* street = world.CreateEntity("Street");
    for (int i = 0; i < 3; ++i) world.CreateEntity("Fighter", street);
    Entity* labels = world.CreateEntity("Labels");  // not a widget, but holds one
    Widget("Label", world.CreateEntity("Holder", labels), 0, 0, 10, 10);
    Entity* later = Widget("Later", nullptr, 0, 0, 10, 10);
    auto names = [&] {
        std::vector<std::string> out;
        for (auto* rt : ui.DrawOrder()) out.push_back(rt->entity().Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "PauseMenu", "CloseBtn", "Label", "Later"}));

    later->transform().SetParent(street);  // now under a root made before the labels
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "PauseMenu", "CloseBtn", "Later", "Label"}));

    street->SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "PauseMenu", "CloseBtn", "Label"}));
    street->SetActive(true);
    world.Destroy(labels);
    world.Frame(1.0 / 60);
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "PauseMenu", "CloseBtn", "Later"}));
}

// The close button sits at (1000, 600) 200x80 in the 1280x720 layout.
TEST_F(UiSystemTest, PointerHitsTheButtonScaledToA1080pWindow) {
    EXPECT_TRUE(Tap({1650, 960}, 1920, 1080));  // its centre, scaled by 1.5
    EXPECT_FALSE(Tap({1100, 640}, 1920, 1080)); // its centre unscaled: empty space
    EXPECT_FALSE(Tap({1800, 1020}, 1920, 1080));// just past its bottom-right corner
    EXPECT_EQ(pauseCloses, 1);
}

TEST_F(UiSystemTest, PointerHitsTheButtonInALetterboxed1280x800Window) {
    // 16:9 at scale 1 leaves 40-pixel bars above and below.
    EXPECT_TRUE(Tap({1100, 680}, 1280, 800));
    EXPECT_FALSE(Tap({1100, 639}, 1280, 800));
    EXPECT_TRUE(Tap({1100, 719}, 1280, 800));
    EXPECT_EQ(pauseCloses, 2);
}

TEST_F(UiSystemTest, TopmostButtonTakesTheClick) {
    int below = 0, above = 0, child = 0;
    Entity* first = Widget("First", pauseMenu, 100, 100, 200, 200);
    Counted(first, below);
    Counted(Widget("Second", pauseMenu, 150, 150, 200, 200), above);  // later sibling: on top
    Counted(Widget("Inner", first, 0, 0, 40, 40), child);             // child: on top of its parent

    Tap({200, 200}, 1280, 720);  // under First and Second
    Tap({110, 110}, 1280, 720);  // under First and its child
    Tap({120, 260}, 1280, 720);  // First alone
    EXPECT_EQ(above, 1);
    EXPECT_EQ(child, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(UiSystemTest, NotInteractableButtonLetsTheClickThrough) {
    int below = 0, above = 0;
    Counted(Widget("Below", pauseMenu, 100, 100, 200, 200), below);
    Counted(Widget("Above", pauseMenu, 100, 100, 200, 200), above)->interactable = false;
    Tap({150, 150}, 1280, 720);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);
}

TEST_F(UiSystemTest, PanelOverButtonsSwallowsTheClick) {
    Widget("Blocker", pauseMenu, 0, 0, 1280, 720)->Add<eng::Image>();
    EXPECT_FALSE(Tap({1100, 640}, 1280, 720));
    EXPECT_EQ(pauseCloses, 0);
}

TEST_F(UiSystemTest, LabelOrIconOnAButtonClicksTheButton) {
    Entity* btn = pauseMenu->transform().Children()[0];
    Widget("Label", btn, 0, 0, 200, 80)->Add<eng::Text>()->text = "Close";  // text is not a target
    Widget("Icon", btn, 0, 0, 40, 40)->Add<eng::Image>();                  // an image is; it bubbles up
    EXPECT_TRUE(Tap({1100, 640}, 1280, 720));
    EXPECT_TRUE(Tap({1010, 610}, 1280, 720));
    EXPECT_EQ(pauseCloses, 2);
}

TEST_F(UiSystemTest, ReleaseElsewhereOrOnAClosedPanelDoesNotClick) {
    ui.PointerDown({1100, 640}, 1280, 720);
    EXPECT_EQ(ui.Pressed(), pauseMenu->transform().Children()[0]->Get<eng::Button>());
    EXPECT_EQ(ui.PointerUp({10, 10}, 1280, 720), nullptr);

    ui.PointerDown({1100, 640}, 1280, 720);
    pauseMenu->SetActive(false);
    EXPECT_EQ(ui.PointerUp({1100, 640}, 1280, 720), nullptr);
    EXPECT_EQ(pauseCloses, 0);
}

TEST_F(UiSystemTest, ClicksWorkWhileTheGameIsFrozen) {
    // A button that resumes the game, pressed between frozen frames.
    eng::Button* resume = AddButton(Widget("ResumeBtn", pauseMenu, 0, 0, 100, 40));
    resume->OnClick().Add([this] { world.SetTimeScale(1); });
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.Time().fixedStepCount, 0u);
    EXPECT_TRUE(Tap({50, 20}, 1280, 720));
    EXPECT_FLOAT_EQ(world.TimeScale(), 1);
}
