#pragma once
// A moving damage zone (the boss's tornado): it drifts along Direction at
// Speed and, every AttackPriod seconds, hurts each fighter within range that
// carries the tag AttackTag, until AttackTimes hits are spent. Hits carry no
// attacker. It pulses with its field values from its start, whether or not
// Init was called; whoever makes it, or its template, removes it.
//
// Scene fields: every public field below by its own name.

#include <string>

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class 持续伤害 : public eng::Behaviour {
public:
    float Damage = 1;        ///< per hit
    int AttackTimes = 1;     ///< hits left; no more pulses at 0
    float AttackPriod = 0.4f;///< seconds between pulses
    float range = 1;         ///< reach of a pulse, straight-line world units
    std::string AttackTag;   ///< only fighters with this entity tag are hit; empty matches none
    eng::Vec2 Direction;     ///< direction of travel
    float Speed = 0;         ///< world units per second

    /// Sets the seven fields; call right after instantiating, before the first step.
    void Init(float Damage, int AttackTimes, float AttackPriod, float range, std::string AttackTag,
              eng::Vec2 Direction, float Speed);

    void Start() override;        ///< starts the pulses
    void FixedUpdate() override;  ///< the drift
    void Fields(eng::FieldTable& t) override;

    eng::Routine Pulse();
};
