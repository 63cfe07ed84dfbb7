#pragma once
// The keyboard: arrows and WASD for the axes, Left Shift to run, J, K and L
// to attack and grab, Escape for the escape panel, I (shield) and M (mute).
// Held keys come from key events, so keys pushed as events (the CI window
// test) count like typed ones; everything is let go when the window loses focus.

#include <bitset>

#include "engine/input/InputSource.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

class KeyboardInput : public InputSource {
public:
    /// Takes key and focus events; true when the event was a key it uses.
    bool Handle(const PlatformEvent& e);
    void Poll(InputFrame& into) override;
    /// Lets go of every key.
    void ReleaseAll() { held_.reset(); }

    /// The physical keys it reads.
    enum class Button { Left, Right, Up, Down, A, D, W, S, LeftShift, J, K, L, Escape, I, M, Count };
    bool Held(Button b) const { return held_.test(static_cast<size_t>(b)); }
    /// Presses or lets go of a key directly (tests, tools).
    void Set(Button b, bool down) { held_.set(static_cast<size_t>(b), down); }

private:
    std::bitset<static_cast<size_t>(Button::Count)> held_;
};

}  // namespace eng
