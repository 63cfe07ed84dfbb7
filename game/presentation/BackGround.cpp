/*
 * Moves a layer on every fixed step from the player's direction and run speed, not from how far
 * the player really got.
 */
#include "game/presentation/BackGround.h"

#include <cmath>
#include <numbers>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(BackGround);

void BackGround::Fields(eng::FieldTable& t) {
    t.Add("movespeed", movespeed);
    t.Add("dicstance", dicstance);
}

void BackGround::FixedUpdate() {
    if (!DataBase::GameBegin) return;
    ::Player* player = DataBase::Player();
    if (!player) return;
    const float px = player->transform().Position().x;
    // Both ends are exclusive, so the default window of 0 to 0 is empty and the layer stays put.
    if (!(px > dicstance.x && px < dicstance.y)) return;

    // With RunSpeed 10 and movespeed 0.65 the layer covers 6.5 units a second.
    const float k = world().Time().deltaTime * player->RunSpeed * movespeed;
    const eng::Vec3 step{player->Direction.x * k, 0, player->Direction.z * k};
    // The step is along the layer's own axes: turn it by the layer's rotation.
    const float a = transform().EulerAngles().z * std::numbers::pi_v<float> / 180;
    // Example: at 90 degrees c is 0 and s is 1, so a step of (1, 0) becomes (0, 1).
    const float c = std::cos(a), s = std::sin(a);
    transform().SetPosition(transform().Position() + eng::Vec3{step.x * c - step.y * s, step.x * s + step.y * c, step.z});
}
