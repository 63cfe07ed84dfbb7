#pragma once
// A button: a click tells the scene's bindings ("onClick", see UiBinding),
// then the listeners code added, in that order.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable {
public:
    /// The screen's way back: the back key (Escape, Backspace, pad B) presses it.
    bool cancel = false;

    /// Listeners added by code (a scene loader button, the game-flow screens).
    UiEvent<>& OnClick() { return onClick_; }

    /// Bindings from the scene file, "Path:Op" each (see UiBinding).
    std::vector<std::string>& BindingTexts() { return bindingTexts_; }
    /// A binding made in code to an entity held directly.
    void AddBinding(Ref<Entity> target, std::string op);

    void Fields(FieldTable& t) override;

protected:
    void OnPress() override;

private:
    UiEvent<> onClick_;
    std::vector<std::string> bindingTexts_;  ///< parsed at each click: targets are looked up then
    std::vector<UiBinding> codeBindings_;
};

}  // namespace eng
