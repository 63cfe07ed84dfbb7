#pragma once
// The orthographic camera: its entity's position is where it stands, `size`
// half the view height in world units. The view may be offset by a lens: an
// entity whose local position moves the picture (a camera shake) without
// moving the camera that gameplay reads.

#include "engine/core/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {

class Camera : public Behaviour {
public:
    float orthographicSize = 5;   ///< half the view height, world units
    float aspect = 16.0f / 9.0f;  ///< view width over height
    bool main = true;             ///< candidate for Main()
    Ref<Entity> lens;             ///< its local position offsets the view (scene field "lens"); optional

    /// Where the picture is centred: the camera's position plus the lens's offset.
    Vec3 ViewCentre() const;

    float Size() const { return orthographicSize; }
    void SetSize(float s) { orthographicSize = s; }

    /// Pixel position of a world point in a `width` x `height` view (y down).
    Vec2 WorldToScreen(Vec3 world, float width, float height) const;
    /// World point (z 0) under a pixel of a `width` x `height` view.
    Vec3 ScreenToWorld(Vec2 pixel, float width, float height) const;
    /// Half the view width in world units.
    float HalfWidth() const { return orthographicSize * aspect; }

    /// The first active main camera of `world`, or nullptr.
    static Camera* Main(World& world);

    void Fields(FieldTable& t) override;
};

}  // namespace eng
