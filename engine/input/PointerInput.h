#pragma once
// The mouse and fingers on the UI (keys and pads work menus through
// UiNavigator). A left click or a finger
// goes down and up through UiSystem::PointerDown/Up, so a button is pressed
// only when released over the widget it went down on. One finger at a time
// works the UI: the first to land while none does (the app hands it only
// fingers the touch controls did not take). SDL's mouse copy of a finger is
// left out, as the finger itself counts, and so is its finger copy of the
// mouse. It remembers where the mouse is, for drawing the hovered button.

#include <optional>
#include <utility>

#include "engine/core/Vec.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

class UiSystem;

class PointerInput {
public:
    /// Takes mouse and finger events over a `width` x `height` window (mouse
    /// coordinates); true for one it used or left out on purpose.
    bool Handle(const PlatformEvent& e, UiSystem& ui, int width, int height);
    /// The mouse position in window units, while it is over the window.
    std::optional<Vec2> Hover() const { return hover_; }

private:
    std::optional<Vec2> hover_;
    std::optional<long long> finger_;  ///< the finger pressing the UI, while it is down
};

}  // namespace eng
