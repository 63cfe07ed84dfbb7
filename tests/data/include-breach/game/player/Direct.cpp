// A game file reaching past the engine.

#include <SDL.h>
#include "engine/core/Vec.h"  // fine; x;y
