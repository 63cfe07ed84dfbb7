#pragma once
// Depth placement for things that move: the street's height on screen is
// also its depth, so z follows y every fixed step and lower things draw in
// front. Switched off while airborne or carried, so a jump or a throw keeps
// the drawing order of the spot it left.

#include "engine/scene/Behaviour.h"

class ActiveBase : public eng::Behaviour {
public:
    /// Depth placement is on; while off, z keeps the value it had.
    bool Open = true;

    void FixedUpdate() override;
    void Fields(eng::FieldTable& t) override;
};
