#pragma once
// An on/off switch. A click flips it. Listeners and the scene's bindings
// ("onValueChanged", see UiBinding; they receive 1 or 0) hear only of real
// changes: setting the state it already has does nothing.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Toggle : public Selectable {
public:
    bool IsOn() const { return isOn_; }
    /// Changes the state and, if it changed, tells the bindings then the listeners.
    void SetIsOn(bool on);
    /// Changes the state silently (code restoring what a toggle shows).
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    UiEvent<bool>& OnValueChanged() { return onValueChanged_; }
    std::vector<std::string>& BindingTexts() { return bindingTexts_; }

    void Fields(FieldTable& t) override;

protected:
    void OnPress() override { SetIsOn(!isOn_); }

private:
    bool isOn_ = false;
    UiEvent<bool> onValueChanged_;
    std::vector<std::string> bindingTexts_;
};

}  // namespace eng
