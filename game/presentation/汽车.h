#pragma once
// The intro car: it rolls in 38 units in 4 s, stops, plays the frame
// animation of its first child, waits 1.5 s, drives off 70 units in 4 s and
// is destroyed. Its first two wheels spin to 3000 degrees over 8 s.
//
// Scene fields: "轮胎" (entity paths; at least two wheels).

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Entity;
}

class 汽车 : public eng::Behaviour {
public:
    static constexpr float kArriveDistance = 38;  ///< world units
    static constexpr float kArriveTime = 4;
    static constexpr float kStopTime = 1.5f;
    static constexpr float kLeaveDistance = 70;
    static constexpr float kLeaveTime = 4;
    static constexpr float kWheelTurn = 3000;     ///< degrees about z, the whole way round
    static constexpr float kWheelTime = 8;

    std::vector<eng::Ref<eng::Entity>> 轮胎;  ///< the wheels; the first two spin

    /// Throws std::runtime_error with fewer than two wheels.
    void Start() override;
    void Fields(eng::FieldTable& t) override;

    eng::Routine 动画();
};
