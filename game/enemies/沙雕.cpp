/*
 * Starts the frame animation by itself once, on the player's first approach after the stage has
 * begun.
 */
#include "game/enemies/沙雕.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(沙雕);

void 沙雕::Play() {
    PlayAwake = false;
    NormalAnimation::Play();
}

void 沙雕::FixedUpdate() {
    if (!DataBase::GameBegin || !animationplay) return;
    ::Player* player = DataBase::Player();
    if (!player) return;
    if (eng::Vec3::Distance(player->transform().Position(), transform().Position()) < kTrigger) {
        Play();
        // Nothing arms it again, so walking away and back doesn't replay it.
        animationplay = false;
    }
}
