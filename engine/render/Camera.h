#pragma once
// The orthographic camera: its entity's position is the view centre, `size`
// half the view height in world units.

#include "engine/scene/Behaviour.h"

namespace eng {

class Camera : public Behaviour {
public:
    float orthographicSize = 5;   ///< half the view height, world units
    float aspect = 16.0f / 9.0f;  ///< view width over height
    bool main = true;             ///< candidate for Main()

    float Size() const { return orthographicSize; }
    void SetSize(float s) { orthographicSize = s; }

    /// The first active main camera of `world`, or nullptr.
    static Camera* Main(World& world);

    void Fields(FieldTable& t) override;
};

}  // namespace eng
