#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "engine/input/Bindings.h"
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
    /// What the sources reported this frame, before any key was held back
    /// (what a recording keeps).
    const InputFrame& Polled() const { return polled_; }

    // --- Driving -------------------------------------------------------------
    // Starts a frame: polls every source, in the order added, into a fresh frame.
    void BeginFrame();
    // Starts a frame with the given state instead of polling (tests, bots).
    void Set(const InputFrame& frame);
    /// Leaves every key held now out of the frames until it is let go: the
    /// press that worked a menu is not also a punch once the game runs again.
    void HoldBackHeld();

    // Sources are not owned and must outlive their time here. Adding one
    // twice has no effect.
    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);

    // --- Devices -------------------------------------------------------------
    /// Which keys and buttons drive the axes and keys (the physical sources read it).
    Bindings& Binds() { return bindings_; }
    const Bindings& Binds() const { return bindings_; }
    /// Shakes every source that can (pads): `strength` 0..1 (clamped) for `seconds`.
    void Rumble(float strength, float seconds);

private:
    std::vector<InputSource*> sources_;
    InputFrame frame_;
    InputFrame polled_;
    std::bitset<kKeyCount> previousHeld_;
    std::bitset<kKeyCount> heldBack_;
    Bindings bindings_;
};

}  // namespace eng
