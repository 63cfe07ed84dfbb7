#pragma once
// Jitters the local position of its entity for a while, then puts it back.
// One shake starts when the behaviour starts; Shake() starts another. Each
// shake restores the local position it recorded at its own start.
//
// A shake that is only for the eye (the camera's lens) draws from its own
// random numbers ("ownRandom"), so it never shifts the game's draws.
//
// Scene fields: "shakeRate", "shakeTime", "shakeDertaTime", "ownRandom".

#include "engine/core/Random.h"
#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class shake : public eng::Behaviour {
public:
    eng::Vec2 shakeRate{0.00001f, 0.00001f};  ///< largest offset along right (x) and up (y), world units
    float shakeTime = 8;                       ///< seconds one shake lasts
    float shakeDertaTime = 0.01f;              ///< seconds between two jitters
    bool ownRandom = false;                    ///< draw from its own stream, not the game's

    /// A shake is running.
    bool Running() const { return running_ > 0; }

    /// Starts one more shake.
    void Shake();

    void Start() override;
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "Shake"

private:
    eng::Routine Shaking();
    float Draw(float range);

    eng::Random random_;
    int running_ = 0;
};
