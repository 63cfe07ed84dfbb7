#pragma once
// The keyboard, through the bindings (by default arrows and WASD for the axes,
// Left Shift to run, J, K and L to attack and grab, Escape for the escape
// panel, I (shield) and M (mute)). Enter, keypad Enter and Space confirm in
// menus, Backspace goes back; those stay fixed.
// Held keys come from key events, so keys pushed as events (the CI window
// test) count like typed ones; everything is let go when the window loses focus.

#include <bitset>

#include "engine/input/Bindings.h"
#include "engine/input/InputSource.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

class KeyboardInput : public InputSource {
public:
    /// Reads `bindings` (not owned; Input's); none: the defaults.
    explicit KeyboardInput(Bindings* bindings = nullptr) : bindings_(bindings ? bindings : &own_) {}
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    /// Takes key and focus events; true when the event was a key it uses
    /// (or a press a binding capture took).
    bool Handle(const PlatformEvent& e);
    void Poll(InputFrame& into) override;
    /// Lets go of every key.
    void ReleaseAll() {
        held_.reset();
        tapped_.reset();
    }

    /// Presses or lets go of a key by SDL scancode (tests, tools).
    void Set(int scancode, bool down);
    bool Held(int scancode) const;

private:
    /// Held now, or pressed since the last poll: a tap let go within one
    /// frame (a slow frame, a quick finger) still reaches the game.
    bool HeldThisFrame(int scancode) const;

    static constexpr int kScancodes = 512;
    Bindings own_;
    Bindings* bindings_;
    std::bitset<kScancodes> held_;
    std::bitset<kScancodes> tapped_;  ///< pressed since the last poll
};

}  // namespace eng
