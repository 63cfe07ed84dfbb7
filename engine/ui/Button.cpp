/*
 * Carries out a click by running the scene's text bindings, the bindings made in code and the
 * listeners in turn.
 */
#include "engine/ui/Button.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace eng {

BRAWL_COMPONENT(Button);

void Button::AddBinding(Ref<Entity> target, std::string op) {
    UiBinding b;
    b.target = target;
    b.op = std::move(op);
    codeBindings_.push_back(std::move(b));
}

void Button::OnPress() {
    // Copies: a binding or listener may change this button.
    const auto texts = bindingTexts_;
    // Text that does not parse is skipped and a failed Invoke is ignored, so the remaining
    // bindings still run.
    for (auto& text : texts)
        if (auto b = UiBinding::Parse(text)) b->Invoke(entity());
    // Copied only now, so a code binding added by a text binding above already runs in this click.
    const auto code = codeBindings_;
    for (auto& b : code) b.Invoke(entity());
    onClick_.Invoke();
}

void Button::Fields(FieldTable& t) {
    Selectable::Fields(t);
    t.Add("onClick", bindingTexts_);
    t.Add("cancel", cancel);
}

}  // namespace eng
