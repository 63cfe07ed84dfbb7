#pragma once
// The mouse, fingers and a gamepad's A on the UI. A left click or a finger
// goes down and up through UiSystem::PointerDown/Up, so a button is pressed
// only when released over the widget it went down on. One finger at a time
// works the UI: the first to land while none does (the app hands it only
// fingers the touch controls did not take). SDL's mouse copy of a finger is
// left out, as the finger itself counts, and so is its finger copy of the
// mouse. A's press confirms the screen's default button (UiSystem::Submit),
// so a pad alone gets through the menus and result screens. It remembers
// where the mouse is, for drawing the hovered button.

#include <optional>
#include <utility>

#include "engine/core/Vec.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

class UiSystem;

class PointerInput {
public:
    /// Takes mouse, finger and gamepad button events over a `width` x `height`
    /// window (mouse coordinates); true for one it used or left out on purpose.
    /// Pad A and Enter press the menu's default button (UiSystem::Submit); Enter
    /// is still left for the keyboard (false).
    bool Handle(const PlatformEvent& e, UiSystem& ui, int width, int height);
    /// The mouse position in window units, while it is over the window.
    std::optional<Vec2> Hover() const { return hover_; }
    /// True once after pad A pressed a button (for GamepadInput::HoldBack).
    bool TakePadPress() { return std::exchange(padPressed_, false); }

private:
    std::optional<Vec2> hover_;
    std::optional<long long> finger_;
    bool padPressed_ = false;  ///< the finger pressing the UI, while it is down
};

}  // namespace eng
