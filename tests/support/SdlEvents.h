#pragma once
// SDL events as the window hands them on, for input tests. Positions are in
// window units (what SDL reports for the mouse).

#include <SDL.h>

#include "engine/core/Vec.h"

namespace test {

/// A left-button press or release at `at`; `which` SDL_TOUCH_MOUSEID for a finger's copy.
inline SDL_Event MouseButton(Uint32 type, eng::Vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

/// A finger at `at` over a `w` x `h` window (SDL gives fingers as fractions of it).
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, eng::Vec2 at, int w, int h, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / static_cast<float>(w);
    e.tfinger.y = at.y / static_cast<float>(h);
    return e;
}

inline SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event PadButton(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

}  // namespace test
