// The shipped GameUi template: what scripts and the code find in it by name
// and by index.

#include <map>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

// Builds the stage without a player and runs one frame before the test body, so the checks run
// against the interface as it stands in play. They look things up in the ways scripts and code do:
// by child index, by entity name and by the binding text on a button. Nothing here plays the game;
// a failure means the template and its users no longer agree.
struct GameUiTemplate : flowtest::FlowWorld {
    GameUiTemplate() {
        LoadStage(false);
        Frames(1);
    }
};

}  // namespace

TEST_F(GameUiTemplate, ScreensAndClockLabelsSitAtTheirChildPaths) {
    EXPECT_EQ(UiPart("1")->Name(), "EscapePanel");
    EXPECT_EQ(UiPart("2")->Name(), "GameOverScreen");
    EXPECT_EQ(UiPart("3")->Name(), "StageClearScreen");
    // UiPart tries a step as a child name first and then as an index, so "1/3/0" is the first
    // child of the fourth child of the root's second child. A wrong path gives "<no label>", which
    // fails the comparison instead of crashing.
    for (const char* label : {"1/3/0", "2/2/0", "3/2/0"}) EXPECT_EQ(Label(label), "0") << label;
    EXPECT_EQ(Ui().pauseMenu.Get(), UiPart("PauseMenu"));
    EXPECT_EQ(Ui().cheatMenu.Get(), UiPart("UpgradePanel"));
    EXPECT_EQ(Ui().cheatBtn.Get(), UiPart("Hud/CheatButton"));
    EXPECT_EQ(Ui().controlPanel.Get(), UiPart("ControlPanel"));
}

TEST_F(GameUiTemplate, TheHealthBarsAreFoundByName) {
    ASSERT_NE(world.Find("HealthBar"), nullptr);
    ASSERT_NE(world.Find("NormalBar"), nullptr);
    DataBase::PlayerHealthBar(0.5f);
    EXPECT_FLOAT_EQ(world.Find("HealthBar")->Get<eng::Slider>()->Value(), 0.5f);
}

TEST_F(GameUiTemplate, EveryWidgetNameIsUniqueAndEveryNamedOneIsThere) {
    std::map<std::string, int> names;
    world.ForEachEntity([&](eng::Entity& e) {
        if (e.Get<eng::Selectable>()) ++names[e.Name()];
    });
    for (auto& [name, count] : names) EXPECT_EQ(count, 1) << name;
    // The map holds a name at most once, so count here tests presence; the loop above is the one
    // that catches duplicates.
    for (const char* name : {"PauseButton", "ResumeButton", "ContinueButton", "RestartButton", "EscapeButton",
                             "CheatButton", "CloseCheatButton", "AddHealthButton", "AddAttackButton",
                             "AddRangeButton", "InvencibleToggle", "ResetButton", "GameOverRestartButton",
                             "GameOverEscapeButton", "StageClearRestartButton", "StageClearEscapeButton"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST_F(GameUiTemplate, EveryButtonReachesWhatItIsBoundTo) {
    // Each binding path resolves from its button; a stale path would fail silently in play.
    world.ForEachEntity([&](eng::Entity& e) {
        auto* button = e.Get<eng::Button>();
        if (!button) return;
        for (const std::string& text : button->BindingTexts()) {
            auto binding = eng::UiBinding::Parse(text);
            // A failed ASSERT returns from this lambda alone, so the remaining entities are still
            // checked.
            ASSERT_TRUE(binding) << e.Name() << ": " << text;
            eng::Entity* target = eng::UiBinding::Resolve(e, binding->path);
            ASSERT_NE(target, nullptr) << e.Name() << ": " << text;
            // SetActive belongs to the entity itself, so no behaviour has to list it. Any other
            // operation needs at least one behaviour on the target that answers to it.
            if (binding->op != "SetActive") {
                bool answers = false;
                for (auto& b : target->Behaviours()) answers |= eng::MessageTable::Of(*b).Has(binding->op);
                EXPECT_TRUE(answers) << e.Name() << ": " << text;
            }
        }
    });
}
