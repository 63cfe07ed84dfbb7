#pragma once
// The mouse (and taps, which SDL also reports as mouse clicks) on the UI:
// a left click goes down and up through UiSystem::PointerDown/Up, so a
// button is pressed only when released over the widget it went down on. It
// remembers where the mouse is, for drawing the hovered button.

#include <optional>

#include "engine/core/Vec.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

class UiSystem;

class PointerInput {
public:
    /// Takes mouse events over a `width` x `height` window (mouse coordinates);
    /// true for a mouse event.
    bool Handle(const PlatformEvent& e, UiSystem& ui, int width, int height);
    /// The mouse position in window units, while it is over the window.
    std::optional<Vec2> Hover() const { return hover_; }

private:
    std::optional<Vec2> hover_;
};

}  // namespace eng
