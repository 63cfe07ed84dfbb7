#pragma once
// The hopping stomper's legs, beside its fighter: while the player is near
// and it is not sealed, every time it is back on its ground line it sends a
// shock wave ("波", shot by itself) and jumps again, drifting along its
// Direction at 3 units per second while in the air, and turning back at the
// stage bounds.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Base;

class Jump : public eng::Behaviour {
public:
    static constexpr float kDrift = 3;       ///< world units per second, in the air
    static constexpr float kHopForce = 1400; ///< upward force for one fixed step
    static constexpr float kWaveLife = 1;    ///< seconds

    void Start() override;
    void FixedUpdate() override;

private:
    eng::Ref<Base> fighter_;
};
