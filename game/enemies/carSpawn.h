#pragma once
// Sends cars down a fixed road for as long as the scene runs: while the
// stage is running and the player is before x 187, a car from `car` appears
// at child 0 with a random picture from `Carspng`; then 1 to 7 whole
// seconds pass before the next check. The route is children 0..3, then
// point1..point4 (see Car). While every road man of `roadmans` still exists
// the cars crash into them; once one is gone, they drive past.
//
// Set-up errors (thrown at start): no pictures, no car template (or one
// without a Car or a Sprite), a missing point, fewer than four children.
// Scene fields: "Carspng", "car", "point1".."point4", "roadmans".

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}

class carSpawn : public eng::Behaviour {
public:
    static constexpr float kFarScale = 0.15705055f;  ///< local scale of a new car, far up the road
    static constexpr float kEndX = 187;              ///< cars come while the player's x is below this
    static constexpr int kMinWait = 1;               ///< whole seconds between checks, lowest
    static constexpr int kMaxWait = 7;               ///< whole seconds between checks, highest

    std::vector<eng::ImageRef> Carspng;  ///< car pictures, one drawn per car
    eng::TemplateRef car = nullptr;      ///< the car: a Sprite and a Car with an empty route
    eng::Ref<eng::Entity> point1;        ///< fifth stop, after the car is enlarged
    eng::Ref<eng::Entity> point2;        ///< end of the route when the way is free
    eng::Ref<eng::Entity> point3;        ///< where the way is tested
    eng::Ref<eng::Entity> point4;        ///< end of the route after a crash
    std::vector<eng::Ref<eng::Entity>> roadmans;  ///< the road men that block this road

    /// The way is free once any road man of the list is missing or destroyed;
    /// an empty list blocks it for good.
    bool WayFree() const;

    void Start() override;  ///< checks the set-up, then runs 出现车
    void Fields(eng::FieldTable& t) override;

    eng::Routine 出现车();

private:
    void SpawnCar();
};
