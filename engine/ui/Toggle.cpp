/*
 * Flips a switch and reports the change to bindings, then listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace eng {

BRAWL_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before anyone is told, so a callback reads the new state, and one that sets the same
    // state again stops at the check above.
    isOn_ = on;
    const auto texts = bindingTexts_;
    for (auto& text : texts)
        if (auto b = UiBinding::Parse(text)) b->Invoke(entity(), MessageArg{on ? 1 : 0});
    onValueChanged_.Invoke(on);
}

void Toggle::Fields(FieldTable& t) {
    t.Add("isOn", isOn_);
    Selectable::Fields(t);
    t.Add("onValueChanged", bindingTexts_);
}

}  // namespace eng
