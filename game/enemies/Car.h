#pragma once
// One car of a carSpawn's road. Its route, filled by the spawner, always
// holds eight stops with fixed meanings: 0..3 the spawner's first four
// children (the car starts on 0, so the first leg is a 3 s stand), 4 where
// it arrives enlarged, 5 the end when the way is free, 6 where the way is
// tested, 7 the end after a crash. It lives 17 s and then goes.
//
// Scene fields: "points".

#include <vector>

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

class carSpawn;

class Car : public eng::Behaviour {
public:
    static constexpr int kStops = 8;          ///< route length the car drives
    static constexpr float kLegTime = 3;      ///< seconds per stop 0..3
    static constexpr float kNearScale = 0.5f; ///< local scale once close
    static constexpr float kApproachTime = 2; ///< seconds to stop 4
    static constexpr float kTestTime = 1;     ///< seconds to stop 6, linear
    static constexpr float kExitTime = 2;     ///< seconds to stop 5 or 7
    static constexpr float kSpin = 1000;      ///< degrees about z on a crash, the whole way
    static constexpr float kCrashFxLife = 1;  ///< seconds

    std::vector<eng::Vec3> points;  ///< the route, world units
    eng::Ref<carSpawn> CarSpawn;    ///< the spawner that made it; its road men decide the ending

    /// Starts BeginMove.
    void Move();
    /// Drives the route, then destroys the car. Without a whole route it does nothing.
    eng::Routine BeginMove();

    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "Move"
};
