#pragma once
// The stage bounds: a box 20 units wide kept under the main camera, one fixed
// step at a time. Ordinary enemies and the hopping stomper turn back at its
// edges. All 0 until the first fixed step; world units.

#include "engine/scene/Behaviour.h"

class MapCenter : public eng::Behaviour {
public:
    float Left = 0;    ///< smallest x allowed
    float Right = 0;   ///< largest x allowed
    float Top = 0;     ///< largest y allowed
    float Bottom = 0;  ///< smallest y allowed

    /// Moves to (camera x, camera y - 4.69, 0) and recomputes the bounds.
    void FixedUpdate() override;
};
