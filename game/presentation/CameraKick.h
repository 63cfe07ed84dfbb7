#pragma once
// Shakes the camera once when its entity comes up: on the templates of
// explosions and slams, which hit harder than any punch.
//
// Scene field: "weight" (1 is a heavy punch).

#include "engine/scene/Behaviour.h"

class CameraKick : public eng::Behaviour {
public:
    float weight = 2;

    void Start() override;
    void Fields(eng::FieldTable& t) override;
};
