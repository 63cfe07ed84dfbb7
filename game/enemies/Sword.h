#pragma once
// The boss's sword swing, on the "BossSword" effect: it fades in, winds up,
// sweeps down, shakes the camera and leaves a slash ("SwordSlash10", gone
// 1 s later). It hurts nobody itself; the boss's tactics fade the sword out
// and remove it when the move is over.

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class Sword : public eng::Behaviour {
public:
    // The swing, degrees about z and seconds
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kWindUpAngle = 60.88f;
    static constexpr float kWindUpTime = 0.4f;
    static constexpr float kSweepAngle = -353.1f;
    static constexpr float kSweepTime = 0.8f;
    static constexpr float kSlashAfter = 0.2f;   ///< into the sweep
    static constexpr float kSlashLife = 1;
    static constexpr float kTail = 0.7f;         ///< after the slash until the swing ends

    /// Starts the swing routine.
    void Attack();
    void Messages(eng::MessageTable& t) override;  ///< "Attack"

    eng::Routine Swing();
};
