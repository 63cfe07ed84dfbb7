#pragma once
// The SDL side of PlatformEvent, for engine sources (and tests) only; game
// code never includes this.

#include <SDL.h>

#include "engine/input/PlatformEvent.h"

namespace eng {

struct PlatformEvent {
    SDL_Event sdl;
};

/// The same event seen as either type (one is the other's only member).
inline const PlatformEvent& AsPlatformEvent(const SDL_Event& e) { return *reinterpret_cast<const PlatformEvent*>(&e); }

}  // namespace eng
