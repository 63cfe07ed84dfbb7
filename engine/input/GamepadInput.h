#pragma once
// Gamepads through SDL's game-controller API, plugged in and out at any time.
// Buttons go through the bindings (by default d-pad to move, A/B/X for J/K/L,
// either shoulder to run, Start for Escape (pause), Y for I); the left stick
// (with a dead zone) always moves and either trigger always runs. A confirms
// and B goes back in menus. Every connected pad feeds the same input, and
// every one of them rumbles.

#include <bitset>
#include <vector>

#include "engine/input/Bindings.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

class GamepadInput : public InputSource {
public:
    /// Reads `bindings` (not owned; Input's); none: the defaults.
    explicit GamepadInput(Bindings* bindings = nullptr) : bindings_(bindings ? bindings : &own_) {}
    ~GamepadInput() override;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    static constexpr float kDeadZone = 0.25f;  ///< of the stick's travel; the rest is rescaled to 0..1

    /// What a device event did to the pads.
    enum class Change { None, Plugged, Unplugged, LastUnplugged };
    /// Opens pads as they arrive and closes them as they go, and offers button
    /// presses to a binding capture; true for an event it took.
    bool Handle(const PlatformEvent& e);
    /// The change the last Handle made (LastUnplugged: the only pad went).
    Change LastChange() const { return lastChange_; }
    void Poll(InputFrame& into) override;
    void Rumble(float strength, float seconds) override;
    int Connected() const { return static_cast<int>(pads_.size()); }

    /// A stick value (-1..1) with the dead zone taken out, rescaled to -1..1.
    static float ApplyDeadZone(float v);

private:
    struct Pad {
        void* controller;  // SDL_GameController
        int instance;      // joystick instance id
    };
    Bindings own_;
    Bindings* bindings_;
    std::vector<Pad> pads_;
    std::bitset<kKeyCount> heldBack_;  ///< the buttons a capture took, until let go
    /// Buttons pressed since the last poll: a tap let go within one frame
    /// still reaches the game, as on the keyboard.
    std::bitset<32> tapped_;
    Change lastChange_ = Change::None;
};

}  // namespace eng
