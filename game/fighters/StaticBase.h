#pragma once
// Depth placement for scenery that never moves: z is tied to y once, at start.

#include "engine/scene/Behaviour.h"

class StaticBase : public eng::Behaviour {
public:
    void Start() override;
};
