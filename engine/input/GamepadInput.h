#pragma once
// Gamepads through SDL's game-controller API, plugged in and out at any time:
// left stick (with a dead zone) and d-pad for the axes, A/B/X for J/K/L,
// either shoulder (or trigger) to run, Start for Escape (pause), Y for I.
// Every connected pad feeds the same input.

#include <bitset>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/PlatformEvent.h"

namespace eng {

class GamepadInput : public InputSource {
public:
    GamepadInput() = default;
    ~GamepadInput() override;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    static constexpr float kDeadZone = 0.25f;  ///< of the stick's travel; the rest is rescaled to 0..1

    /// Opens pads as they arrive and closes them as they go; true for a device event.
    bool Handle(const PlatformEvent& e);
    void Poll(InputFrame& into) override;
    int Connected() const { return static_cast<int>(pads_.size()); }
    /// Leaves `key` out until no pad holds it: the A that pressed a menu
    /// button is not also a punch once the game runs again.
    void HoldBack(Key key) { heldBack_.set(static_cast<std::size_t>(key)); }

    /// A stick value (-1..1) with the dead zone taken out, rescaled to -1..1.
    static float ApplyDeadZone(float v);

private:
    struct Pad {
        void* controller;  // SDL_GameController
        int instance;      // joystick instance id
    };
    std::vector<Pad> pads_;
    std::bitset<kKeyCount> heldBack_;
};

}  // namespace eng
