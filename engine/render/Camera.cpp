/*
 * Maps between world points and pixels and finds the main camera. Both mappings start from
 * ViewCentre and the same scale, so they undo each other in x and y while the lens, size and view
 * dimensions stay the same.
 */
#include "engine/render/Camera.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace eng {

BRAWL_COMPONENT(Camera);

Vec3 Camera::ViewCentre() const {
    const Vec3 p = transform().Position();
    return lens ? p + lens->transform().LocalPosition() : p;
}

Vec2 Camera::WorldToScreen(Vec3 world, float width, float height) const {
    const Vec3 c = ViewCentre();
    const float pixelsPerUnit = height / (2 * orthographicSize);
    // With size 5 and height 1000 a unit is 100 pixels, so a point 1 above the centre lands at y
    // 400.
    return {width / 2 + (world.x - c.x) * pixelsPerUnit, height / 2 - (world.y - c.y) * pixelsPerUnit};
}

Vec3 Camera::ScreenToWorld(Vec2 pixel, float width, float height) const {
    const Vec3 c = ViewCentre();
    const float unitsPerPixel = (2 * orthographicSize) / height;
    return {c.x + (pixel.x - width / 2) * unitsPerPixel, c.y - (pixel.y - height / 2) * unitsPerPixel, 0};
}

Camera* Camera::Main(World& world) {
    Camera* found = nullptr;
    world.ForEachEntity([&](Entity& e) {
        // The visit goes on after a match, so this keeps the first one.
        if (found || !e.ActiveInHierarchy()) return;
        if (auto* c = e.Get<Camera>(); c && c->Enabled() && c->main) found = c;
    });
    return found;
}

void Camera::Fields(FieldTable& t) {
    t.Add("orthographicSize", orthographicSize);
    t.Within(0.01, 10000);  // the view is 2 * size units high; the renderer divides by it
    t.Add("main", main);
    t.Add("lens", lens);
}

}  // namespace eng
