#include "engine/ui/UiNavigator.h"

#include <cmath>
#include <optional>

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// The stronger axis wins, so a stick pushed on a slant moves one way.
std::optional<NavDirection> Pushed(const Input& in) {
    const float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
    if (std::fabs(h) < UiNavigator::kPush && std::fabs(v) < UiNavigator::kPush) return std::nullopt;
    if (std::fabs(h) >= std::fabs(v)) return h > 0 ? NavDirection::Right : NavDirection::Left;
    return v > 0 ? NavDirection::Up : NavDirection::Down;
}

}  // namespace

void UiNavigator::Update(Input& input, UiSystem& ui, float seconds) {
    ui.ForgetClosedScreens();
    const bool enter = input.GetKeyDown(Key::Enter);
    const bool back = input.GetKeyDown(Key::Back) || input.GetKeyDown(Key::Escape);
    const std::optional<NavDirection> d = Pushed(input);
    // Finding the focus walks the whole UI: only worth it when a key or a push asks for it.
    if ((!enter && !back && !d) || !ui.Focused()) {
        held_ = false;
        return;
    }
    if (enter) {
        input.HoldBackHeld();
        ui.Submit();
        return;
    }
    if (back) {
        input.HoldBackHeld();
        ui.Back();
        return;
    }
    if (!held_ || *d != direction_) {
        held_ = true;
        direction_ = *d;
        heldFor_ = 0;
        nextRepeat_ = kRepeatDelay;
        ui.Navigate(*d);
        return;
    }
    heldFor_ += seconds;
    if (heldFor_ + 1e-4f >= nextRepeat_) {
        nextRepeat_ += kRepeatEvery;
        ui.Navigate(*d);
    }
}

}  // namespace eng
