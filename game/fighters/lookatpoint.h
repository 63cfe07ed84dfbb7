#pragma once
// A camera hold point on the street. While the player is from just past it up
// to 11 units past it, the camera holds on the point; the first fixed step the
// player is 11 or more past it, the point lets the camera follow again and is
// spent for good. Acts only once the fight has begun.
//
// Scene fields: "distance" (refreshed every fixed step anyway).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MyCamera;

class lookatpoint : public eng::Behaviour {
public:
    /// How far past the point the player may walk while the camera holds, world units.
    static constexpr float kHoldDistance = 11;

    float distance = 0;  ///< the player's horizontal distance from the point

    /// The point has released the camera and does nothing more.
    bool Spent() const { return isuse; }

    void FixedUpdate() override;
    void Fields(eng::FieldTable& t) override;

private:
    MyCamera* Camera();

    bool isuse = false;
    eng::Ref<MyCamera> camera_;  ///< the main camera's behaviour, looked up when first needed
};
