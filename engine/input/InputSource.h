#pragma once

#include "engine/input/InputFrame.h"

namespace eng {

// Keyboard, gamepad, touch controls, a script: anything that reports input.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame with a fresh frame to fill in; Input merges the
    // frames of all its sources.
    virtual void Poll(InputFrame& into) = 0;
    /// Shakes the device, if it can: `strength` 0..1 for `seconds`.
    virtual void Rumble(float /*strength*/, float /*seconds*/) {}
};

}  // namespace eng
