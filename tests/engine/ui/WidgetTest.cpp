/*
 * Drives the widgets through their public calls and checks the resulting values, the return codes
 * and what was recorded. Most tests build a fresh UiTestWorld, put a widget on a new entity,
 * attach a listener lambda or a binding text, then call SetValue, SetIsOn or Press and compare the
 * record. Bindings are observed through FlowProbe, whose message table routes operation names to
 * methods that log the call. Only the test that destroys a binding's target runs a frame;
 * everywhere else the effects must be there as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/FieldTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBinding.h"
#include "tests/engine/ui/UiTestWorld.h"

using eng::Button;
using eng::Entity;
using eng::MessageArg;
using eng::Slider;
using eng::Toggle;
using eng::UiBinding;

namespace {

// Stands in for the game-flow controller a scene's buttons are bound to.
class FlowProbe : public eng::Behaviour {
public:
    // One entry per operation received, in order of arrival and with its argument, so a single
    // comparison checks order, count and conversion.
    std::vector<std::string> calls;
    void Pause() { calls.push_back("Pause"); }
    void Load(const std::string& scene) { calls.push_back("Load " + scene); }
    void Turn(int on) { calls.push_back("Turn " + std::to_string(on)); }
    // The name given here is what a binding must carry after the colon. The three handlers take no
    // argument, a string and an int, so each form of delivery is covered.
    void Messages(eng::MessageTable& t) override {
        t.On("Pause", &FlowProbe::Pause);
        t.On("Load", &FlowProbe::Load);
        t.On("Turn", &FlowProbe::Turn);
    }
};

}  // namespace

// --- Slider -----------------------------------------------------------------

TEST(Slider, SetValueClampsIntoTheRange) {
    test::UiTestWorld ui;
    auto* s = ui.world.CreateEntity("HealthBar")->Add<Slider>();
    s->SetRange(0, 200);
    struct Case {
        float set, value, normalized;
    };
    // 50 of 0..200 gives 50/200 = 0.25, while -10 and 250 stop at the ends. Infinity must be
    // clamped before it is stored, or Normalized would be infinite too.
    for (Case c : {Case{50, 50, 0.25f}, Case{-10, 0, 0}, Case{250, 200, 1}, Case{200, 200, 1},
                   Case{std::numeric_limits<float>::infinity(), 200, 1}}) {
        SCOPED_TRACE(c.set);
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->Value(), c.value);
        EXPECT_FLOAT_EQ(s->Normalized(), c.normalized);
    }
}

TEST(Slider, NarrowingTheRangeMovesTheValueAlong) {
    test::UiTestWorld ui;
    auto* s = ui.world.CreateEntity("Bar")->Add<Slider>();
    s->SetRange(0, 10);
    s->SetValue(8);
    // Sorted, the range is 0..5, so the 8 set before must drop to 5 without another SetValue.
    s->SetRange(5, 0);  // given the wrong way round
    EXPECT_FLOAT_EQ(s->Min(), 0);
    EXPECT_FLOAT_EQ(s->Max(), 5);
    EXPECT_FLOAT_EQ(s->Value(), 5);
    // The value now held is 5, so it must come down to 3. The plain formula would then give 0/0,
    // which is NaN in floating point, so this range needs its own answer.
    s->SetRange(3, 3);
    EXPECT_FLOAT_EQ(s->Value(), 3);
    EXPECT_FLOAT_EQ(s->Normalized(), 0);  // an empty range, not a division by zero
}

TEST(Slider, ValuesFromTheSceneFileAreSettledWhenItWakes) {
    test::UiTestWorld ui;
    // Writing through the field table bypasses SetValue and its clamp, so 7 sits outside 0..1
    // until the slider wakes. Each Find result is dereferenced directly: the three names must
    // exist and refer to floats.
    eng::CodeTemplate bar("Bar", [](eng::World&, Entity& root) {
        auto* s = root.Add<Slider>();
        eng::FieldTable t;
        s->Fields(t);
        *static_cast<float*>(t.Find("min")->target) = 0;
        *static_cast<float*>(t.Find("max")->target) = 1;
        *static_cast<float*>(t.Find("value")->target) = 7;
    });
    // No frame runs between Instantiate and the check, so the clamp from 7 to 1 must be done by
    // the time Instantiate returns.
    auto* s = ui.world.Instantiate(bar)->Get<Slider>();
    EXPECT_FLOAT_EQ(s->Value(), 1);
}

TEST(Slider, ListenersHearOnlyRealChangesAndFillFollows) {
    test::UiTestWorld ui;
    auto* s = ui.world.CreateEntity("Bar")->Add<Slider>();
    std::vector<float> heard;
    s->OnValueChanged().Add([&](float v) { heard.push_back(v); });
    // No SetRange is called, so this test relies on a new slider spanning 0 to 1.
    s->SetValue(0.5f);
    s->SetValue(0.5f);
    s->SetValue(2);  // clamps to 1
    s->SetValue(3);  // still 1
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1}));
    // A quarter of the 400 wide track is 100, growing from the track's left edge at x = 100 with
    // the height unchanged.
    s->SetValue(0.25f);
    const eng::UiRect fill = s->FillRect({100, 50, 400, 20});
    EXPECT_FLOAT_EQ(fill.x, 100);
    EXPECT_FLOAT_EQ(fill.width, 100);
    EXPECT_FLOAT_EQ(fill.height, 20);
}

// --- Toggle -----------------------------------------------------------------

TEST(Toggle, ListenersHearOnlyRealChanges) {
    test::UiTestWorld ui;
    auto* t = ui.world.CreateEntity("invencibleToggle")->Add<Toggle>();
    std::vector<bool> heard;
    t->OnValueChanged().Add([&](bool on) { heard.push_back(on); });
    // Counts as a change only because a new toggle starts off.
    t->SetIsOn(true);
    t->SetIsOn(true);
    t->SetIsOn(false);
    // Changes the state silently, so the SetIsOn(true) below finds nothing to change and the
    // record stays at two entries.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->IsOn());
    t->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(Toggle, PressFlipsItUnlessNotInteractable) {
    test::UiTestWorld ui;
    auto* t = ui.world.CreateEntity("T")->Add<Toggle>();
    int heard = 0;
    t->OnValueChanged().Add([&](bool) { ++heard; });
    EXPECT_TRUE(t->Press());
    EXPECT_TRUE(t->IsOn());
    // A refused press must return false, leave the state on and add no notification, so the count
    // stays at the 1 from the first press.
    t->interactable = false;
    EXPECT_FALSE(t->Press());
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(heard, 1);
}

TEST(Toggle, BindingsReceiveTheNewStateAsOneOrZero) {
    test::UiTestWorld ui;
    auto* flow = ui.world.CreateEntity("CheatMenu")->Add<FlowProbe>();
    auto* t = ui.world.CreateEntity("T")->Add<Toggle>();
    // The text has no argument in parentheses, so the toggle supplies its state. The repeated
    // SetIsOn(true) below is no change and must not reach the probe.
    t->BindingTexts() = {"CheatMenu:Turn"};
    t->SetIsOn(true);
    t->SetIsOn(true);
    t->SetIsOn(false);
    EXPECT_EQ(flow->calls, (std::vector<std::string>{"Turn 1", "Turn 0"}));
}

// --- Button -----------------------------------------------------------------

TEST(Button, PressTellsListenersInOrderOnlyWhenItCanBePressed) {
    test::UiTestWorld ui;
    Entity* e = ui.world.CreateEntity("Btn");
    auto* b = e->Add<Button>();
    std::vector<int> heard;
    b->OnClick().Add([&] { heard.push_back(1); });
    const int second = b->OnClick().Add([&] { heard.push_back(2); });
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));

    heard.clear();
    b->OnClick().Remove(second);
    // Each of the three conditions is switched off and restored before the next, so every refusal
    // has a single cause. The one entry at the end shows that no refused press reached the
    // listener.
    b->interactable = false;
    EXPECT_FALSE(b->Press());
    b->interactable = true;
    b->SetEnabled(false);
    EXPECT_FALSE(b->Press());
    b->SetEnabled(true);
    e->SetActive(false);
    EXPECT_FALSE(b->Press());
    e->SetActive(true);
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

TEST(Button, ListenerMayRemoveItselfWhileBeingTold) {
    test::UiTestWorld ui;
    auto* b = ui.world.CreateEntity("Btn")->Add<Button>();
    int once = 0, always = 0;
    int handle = 0;
    // The handle is known only after Add returns, so the lambda captures it by reference and reads
    // it at press time; a copy would still hold 0.
    handle = b->OnClick().Add([&] {
        ++once;
        b->OnClick().Remove(handle);
    });
    b->OnClick().Add([&] { ++always; });
    // Removing the first listener during this press must not make the one after it miss its turn:
    // it counts 2 over both presses, the first only 1.
    b->Press();
    b->Press();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
}

TEST(Button, SceneBindingsCallOperationsByPathAndName) {
    test::UiTestWorld ui;
    auto* flow = ui.world.CreateEntity("BaseUi")->Add<FlowProbe>();
    Entity* menu = ui.world.CreateEntity("PauseMenu", &flow->entity());
    // Starting inactive makes SetActive(true) visible, and also requires the path lookup to reach
    // inactive children.
    menu->SetActive(false);
    Entity* hud = ui.world.CreateEntity("Hud");
    auto* b = ui.world.CreateEntity("PauseBtn", hud)->Add<Button>();
    // The failing entries must neither stop the press nor change its result. SetActive is aimed at
    // the menu, which has no FlowProbe, so only Pause and Load appear in the calls.
    b->BindingTexts() = {
        "BaseUi:Pause",
        "BaseUi/0:SetActive(true)",      // a child by index
        "BaseUi:Load(StartPage)",        // a string argument
        "Nowhere/Gone:Pause",            // skipped: nothing there
        "not a binding",                 // skipped: malformed
        "BaseUi/PauseMenu:NoSuchOp",     // skipped: nothing answers
    };
    std::vector<std::string> order;
    // Records how many calls the probe had at that moment; 2 means both had already finished.
    b->OnClick().Add([&] { order.push_back("listener saw " + std::to_string(flow->calls.size())); });

    EXPECT_TRUE(b->Press());
    EXPECT_EQ(flow->calls, (std::vector<std::string>{"Pause", "Load StartPage"}));
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"listener saw 2"}));  // bindings first, then listeners
}

TEST(Button, TemplateBindingPathStartsBelowItsRoot) {
    // A panel template instantiated under the canvas refers to its own parts,
    // as the content loader's references do, even with a scene root of the same name.
    test::UiTestWorld ui;
    Entity* canvas = ui.world.CreateEntity("Canvas");
    Entity* sceneBody = ui.world.CreateEntity("Body");
    eng::CodeTemplate panel("Panel", [](eng::World& w, Entity& root) {
        w.CreateEntity("Body", &root);
        Entity* bar = w.CreateEntity("Bar", &root);
        auto* close = w.CreateEntity("Close", bar)->Add<Button>();
        close->BindingTexts() = {"Body:SetActive(false)"};
    });
    // Under the canvas the panel is not a scene root, so the lookup cannot find the template's top
    // merely by climbing until there is no parent.
    Entity* mine = ui.world.Instantiate(panel, canvas);

    // Children are in creation order: index 1 is Bar, whose only child is the Close button. Body
    // is thus neither below the button nor beside it, but beside its parent.
    mine->transform().Children()[1]->transform().Children()[0]->Get<Button>()->Press();
    EXPECT_FALSE(mine->transform().Children()[0]->ActiveSelf());
    EXPECT_TRUE(sceneBody->ActiveSelf());
}

TEST(Button, CodeBindingIsSkippedOnceItsTargetIsGone) {
    test::UiTestWorld ui;
    auto* flow = ui.world.CreateEntity("Flow")->Add<FlowProbe>();
    auto* b = ui.world.CreateEntity("Btn")->Add<Button>();
    b->AddBinding(&flow->entity(), "Pause");
    b->Press();
    EXPECT_EQ(flow->calls.size(), 1u);
    // The flow pointer must not be used after this, since its entity is destroyed; only the result
    // of Press is checked.
    ui.world.Destroy(&flow->entity());
    ui.world.Frame(1.0 / 60);
    EXPECT_TRUE(b->Press());  // no crash, nothing called
}

TEST(UiBinding, ParsesPathOperationAndArgument) {
    struct Case {
        const char* text;
        bool ok;
        const char* path;
        const char* op;
        std::optional<MessageArg> arg;
    };
    // Arguments are typed by their look: 3 becomes an int, 0.5 a float, and true stays a string.
    // Empty parentheses give an empty string, which differs from no argument at all. An empty path
    // or operation is refused, but an unclosed parenthesis just stays part of the operation name.
    const Case cases[] = {
        {"UI:Pause", true, "UI", "Pause", std::nullopt},
        {"UI/Menu/2:SetActive(true)", true, "UI/Menu/2", "SetActive", MessageArg{std::string("true")}},
        {"升级/按钮:Buy(3)", true, "升级/按钮", "Buy", MessageArg{3}},
        {"A:Speed(0.5)", true, "A", "Speed", MessageArg{0.5f}},
        {"A:Load()", true, "A", "Load", MessageArg{std::string()}},
        {"Pause", false, "", "", std::nullopt},
        {":Pause", false, "", "", std::nullopt},
        {"UI:", false, "", "", std::nullopt},
        {"UI:Buy(3", true, "UI", "Buy(3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto b = UiBinding::Parse(c.text);
        // An ASSERT, because the lines below dereference the result; a mismatch ends the whole
        // test, leaving later cases unchecked.
        ASSERT_EQ(b.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(b->path, c.path);
        EXPECT_EQ(b->op, c.op);
        EXPECT_EQ(b->arg, c.arg);
    }
}

// --- Text -------------------------------------------------------------------

TEST(Text, AlignmentNamesParseAndUnknownOnesCentre) {
    EXPECT_EQ(eng::Text::ParseAlignment("TopLeft"), eng::TextAlign::TopLeft);
    EXPECT_EQ(eng::Text::ParseAlignment("BottomRight"), eng::TextAlign::BottomRight);
    EXPECT_EQ(eng::Text::ParseAlignment("middle"), std::nullopt);
    eng::Text t;
    // The field takes the raw text unchecked. The fallback shows only when Alignment() is read,
    // whereas ParseAlignment reports the same word as unknown.
    t.alignment = "middle";
    EXPECT_EQ(t.Alignment(), eng::TextAlign::Center);
}
