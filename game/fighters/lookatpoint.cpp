/*
 * Steers the camera through MyCamera's `lookpos`: the point's own position holds it, zero lets it
 * go. Each fixed step measures the player against the point, and `isuse` latches the release.
 */
#include "game/fighters/lookatpoint.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"
#include "game/presentation/MyCamera.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(lookatpoint);

MyCamera* lookatpoint::Camera() {
    if (!camera_) {
        if (eng::Camera* cam = eng::Camera::Main(world())) camera_ = cam->entity().Get<MyCamera>();
    }
    return camera_.Get();
}

void lookatpoint::FixedUpdate() {
    if (!DataBase::GameBegin) return;
    ::Player* player = DataBase::Player();
    if (!player) return;
    const eng::Vec3 here = transform().Position();
    const float past = player->transform().Position().x - here.x;
    distance = std::fabs(past);
    // `distance` has lost the sign, so `past` decides the side. For a point at x = 20, a player at
    // 25 holds the camera and one at 31 releases it.
    if (past <= 0 || isuse) return;
    MyCamera* cam = Camera();
    if (distance < kHoldDistance) {
        if (cam) cam->lookpos = here;
    } else {
        isuse = true;
        if (cam) cam->lookpos = {0, 0, 0};
    }
}

void lookatpoint::Fields(eng::FieldTable& t) { t.Add("distance", distance); }
