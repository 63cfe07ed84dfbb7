#include "engine/render/Camera.h"

#include "engine/scene/World.h"

namespace eng {

Camera* Camera::Main(World& world) {
    Camera* found = nullptr;
    world.ForEachEntity([&](Entity& e) {
        if (found || !e.ActiveInHierarchy()) return;
        if (auto* c = e.Get<Camera>(); c && c->Enabled() && c->main) found = c;
    });
    return found;
}

void Camera::Fields(FieldTable&) {}

}  // namespace eng
