#pragma once
// One footballer of the squad. While the player is away it jitters toward the
// ball and kicks it when close; the first time the player comes within reach
// it rises to its station in the air (immune to hit reactions), lights the
// ring on its foot, turns angry and hovers there, bobbing, ready for the
// ball's attack. A dead footballer fades out.
//
// The entity carries a fighter (Base), an animator with "walk" and "angry",
// a sprite and at least four children (the fourth holds the foot ring).
// Scene fields: none; the ball is found by the name "足球" at start.

#include <string_view>

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}
class Base;

class footboy : public eng::Behaviour {
public:
    // Figures (world units, seconds)
    static constexpr float kShuffle = 3;         ///< jitter speed toward the ball, per axis
    static constexpr float kKickReach = 0.5f;    ///< kicks when nearer the ball than this
    static constexpr float kKickForce = 200;     ///< both axes, x along the footballer's facing
    static constexpr float kRiseTime = 1;
    static constexpr float kSettle = 1.5f;       ///< from the start of the rise to hovering
    static constexpr float kFadeStep = 0.01f;    ///< alpha off per fixed step once dead
    static constexpr float kBobStep = 0.03f;     ///< hover offset per fixed step
    static constexpr float kBobLimit = 1;        ///< the offset turns back past ±this
    static constexpr int kRingChild = 3;         ///< the child that holds the foot ring
    static constexpr const char* kRingFx = "八卦脚环";
    static constexpr const char* kBallName = "足球";

    /// A footballer's station in the air and the ground line it keeps there.
    struct Station {
        eng::Vec3 position;
        float groundY;
    };
    /// The station of the footballer named `name`, or nullptr for any other name.
    static const Station* StationOf(std::string_view name);

    eng::Ref<eng::Entity> 足球;  ///< the ball, looked up by name at start
    eng::Vec3 skypos;            ///< the station, where the rise ended
    bool isallrepare = false;    ///< hovering at its station: ready for the ball
    float t = 0;                 ///< hover offset in y
    float addnum = 1;            ///< hover direction, +1 or -1

    void Start() override;
    void FixedUpdate() override;

    /// The rise to the station, started once.
    eng::Routine 攻击();

    bool Rising() const { return gotoanimal; }
    bool Hovering() const { return fly; }

private:
    void GotoFootBall();
    void PlayFootBall();

    eng::Ref<Base> fighter_;
    bool gotoanimal = false;  ///< the rise has started; never cleared
    bool fly = false;         ///< hovering at skypos
};
