#pragma once
// The beach man sits beside his sand sculpture. When it is gone he freezes,
// shrugs off hit reactions, and after 0.5 s rises 2 units over 3 s while a
// new sculpture builds itself where the old one stood, sinks back over 1 s
// and sits down again. He dies when his health drops below 0.
//
// Scene fields: "SandBiuld" (the sculpture, required), "SandPos", "angry".

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}
class Base;

class BeachManBrain : public eng::Behaviour {
public:
    static constexpr float kFreeze = 0.5f;       ///< seconds frozen before he rises
    static constexpr float kRise = 2;            ///< world units
    static constexpr float kRiseTime = 3;        ///< seconds
    static constexpr float kSinkTime = 1;        ///< seconds
    static constexpr float kRebuildSpeed = 2.5f; ///< frame-time factor of the sculpture

    eng::Ref<eng::Entity> SandBiuld;  ///< the sculpture; replaced by the rebuilt one
    eng::Vec3 SandPos;                ///< where the sculpture stands, taken at start
    bool angry = false;               ///< anger started and the sculpture not yet rebuilt

    /// Throws std::runtime_error without a sculpture: the scene must give one.
    void Start() override;
    void FixedUpdate() override;
    void Fields(eng::FieldTable& t) override;

    eng::Routine Beginability();

private:
    bool die = false;  ///< nothing sets it
    eng::Ref<Base> fighter_;
};
