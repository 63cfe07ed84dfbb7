#pragma once
// Where the main camera stands, decided every fixed step:
//   intro   (GameBegin false)  trail the intro car "汽车", only ever rightwards
//   play    (boss false)       follow the player's x, or hold on the look point
//                              in lookpos; follow the player's y inside the
//                              street's middle band
//   boss    (boss true)        frozen for the rest of the scene
// A look point at x 514.8 or more starts the boss reveal BossOut, once: the
// view widens, the boss flies in held still, the music switches, and 4 s
// later the boss's own tactics take over.
//
// The camera never clamps to the stage: the stage bounds follow the camera.
//
// Scene fields: "normalmusic", "bossmusic" (AudioSource paths), "lookpos".

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class AudioSource;
class Entity;
}  // namespace eng

class MyCamera : public eng::Behaviour {
public:
    // The reveal's layout: where the boss appears and lands, where the player is led to.
    static constexpr float kBossLookX = 514.8f;               ///< a look point this far right starts the reveal
    static constexpr float kRevealSize = 15.14f;              ///< orthographic size of the boss view
    static constexpr eng::Vec3 kPlayerMark{504.2907f, -11.78f, -5.89f};
    static constexpr eng::Vec3 kBossEntry{501.1f, 13.72f, -2.54f};
    static constexpr eng::Vec3 kBossMark{541.85f, -11.63f, -5.815f};
    // The street's middle band: a player strictly inside it pulls the camera to its y + 3.41.
    static constexpr float kBandBottom = -12.96f;
    static constexpr float kBandTop = -11.21185f;
    static constexpr float kBandLift = 3.41f;

    eng::Ref<eng::AudioSource> normalmusic;  ///< the stage music, stopped at the reveal
    eng::Ref<eng::AudioSource> bossmusic;    ///< the boss music, started at the reveal
    /// The look point; (0, 0, 0) means none and the camera follows the player.
    eng::Vec3 lookpos{0, 0, 0};

    void Start() override;  ///< finds "汽车"
    void FixedUpdate() override;
    /// The follow rule. Also run by the player after its own fixed step, so
    /// the camera stands where the player has just moved to.
    void Follow();
    void Fields(eng::FieldTable& t) override;

    /// The boss entity the reveal brought in, or none.
    eng::Entity* RevealedBoss() const { return boss_.Get(); }

private:
    eng::Routine BossOut();

    eng::Ref<eng::Entity> 汽车;  ///< the intro car, if the stage has one
    eng::Ref<eng::Entity> boss_;
};
