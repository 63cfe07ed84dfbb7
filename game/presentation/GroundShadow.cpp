/*
 * Shows or hides the shadow's sprite each frame by comparing the entity's own y with a limit.
 */
#include "game/presentation/GroundShadow.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"

BRAWL_COMPONENT(GroundShadow);

void GroundShadow::LateUpdate() {
    // Only the sprite is switched, so this behaviour keeps running and can show the shadow again.
    if (eng::Sprite* sprite = entity().Get<eng::Sprite>()) sprite->SetEnabled(transform().Position().y <= top);
}

void GroundShadow::Fields(eng::FieldTable& t) { t.Add("top", top); }
