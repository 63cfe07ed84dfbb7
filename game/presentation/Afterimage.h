#pragma once
// One fading copy of a fighter, as the afterimage trails leave them: made
// from `shadow` at `position`, mirrored when the fighter looks left, faded
// out over `fadeTime` and removed after `lifetime` (seconds).

#include "engine/core/Vec.h"
#include "engine/scene/FieldTable.h"

namespace eng {
class World;
}

struct Afterimage {
    eng::TemplateRef shadow = nullptr;  ///< the copy; its root carries a sprite
    float fadeTime = 0;
    float lifetime = 0;

    void Leave(eng::World& world, eng::Vec3 position, bool mirrored) const;
};
