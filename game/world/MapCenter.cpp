/*
 * Moves the stage box under the main camera, then derives the four bounds from its new position;
 * without a main camera the old bounds stand.
 */
#include "game/world/MapCenter.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

BRAWL_COMPONENT(MapCenter);

void MapCenter::FixedUpdate() {
    eng::Camera* cam = eng::Camera::Main(world());
    if (!cam) return;
    eng::Vec3 c = cam->transform().Position();
    transform().SetPosition({c.x, c.y - 4.69f, 0});
    eng::Vec3 p = transform().Position();
    Left = p.x - 10;
    Right = p.x + 10;
    Top = p.y + 7;
    Bottom = p.y - 4;
}
