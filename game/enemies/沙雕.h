#pragma once
// The sand sculpture beside the beach man: a frame animation that crumbles
// (plays forwards, then goes with IsDestroy) the first time the player comes
// within 2 units once the stage has begun. The beach man rebuilds it by
// playing a new one backwards.

#include "game/presentation/NormalAnimation.h"

class 沙雕 : public NormalAnimation {
public:
    static constexpr float kTrigger = 2;  ///< straight-line world units from the player

    /// Clears PlayAwake, so a sculpture played before its own start is not
    /// played again by it, then plays.
    void Play() override;

    void FixedUpdate() override;

    bool Armed() const { return animationplay; }

private:
    bool animationplay = true;  ///< the crumble is still armed
};
