/*
 * Spawns one copy of a template, starts its fade and schedules its removal.
 */
#include "game/presentation/Afterimage.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

void Afterimage::Leave(eng::World& world, eng::Vec3 position, bool mirrored) const {
    eng::Entity* copy = world.Instantiate(*shadow);
    copy->transform().SetPosition(position);
    if (eng::Sprite* sprite = copy->Get<eng::Sprite>()) {
        eng::tween::Fade(*sprite, 0, fadeTime);
        if (mirrored) sprite->flipX = true;
    }
    // Counts separately from the fade: with 0.5 and 1, the copy spends its last half second
    // invisible.
    world.Destroy(copy, lifetime);
}
