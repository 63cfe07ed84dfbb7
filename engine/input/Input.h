#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace eng {

// The one place the game reads input from: axes, held keys, key presses.
class Input {
public:
    // --- Reading -------------------------------------------------------------
    // "Horizontal" or "Vertical", clamped to -1..1; any other name reads 0.
    float GetAxis(std::string_view name) const;
    bool GetKey(Key key) const;      // held this frame
    bool GetKeyDown(Key key) const;  // held this frame, not the frame before
    const InputFrame& Frame() const { return frame_; }

    // --- Driving -------------------------------------------------------------
    // Starts a frame: polls every source, in the order added, into a fresh frame.
    void BeginFrame();
    // Starts a frame with the given state instead of polling (tests, bots).
    void Set(const InputFrame& frame);

    // Sources are not owned and must outlive their time here. Adding one
    // twice has no effect.
    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);

private:
    std::vector<InputSource*> sources_;
    InputFrame frame_;
    std::bitset<kKeyCount> previousHeld_;
};

}  // namespace eng
