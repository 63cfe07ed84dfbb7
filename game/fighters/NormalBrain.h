#pragma once
// The ordinary enemy's walking brain. On start it dresses the enemy (child 0
// hat, child 1 cloth, where the scene left them empty) and picks a random
// diagonal. While the player is near and the fighter is not sealed it walks
// that way at 3 units per second, turning back at the stage bounds, and
// stands still while the fighter is stopped.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Base;

class NormalBrain : public eng::Behaviour {
public:
    static constexpr float kSpeed = 3;  ///< world units per second, in x and in y alike

    void Start() override;
    void FixedUpdate() override;

private:
    eng::Ref<Base> fighter_;
};
