/*
 * Fades the flash in through its sprite's material and turns it when asked.
 */
#include "game/enemies/传送.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/tween/Tweens.h"

BRAWL_COMPONENT(传送);

void 传送::Start() {
    if (eng::Sprite* sprite = entity().Get<eng::Sprite>()) eng::tween::MaterialFloat(*sprite, "_Fade", 1, kFadeIn);
    // Sets the whole rotation, so one given at spawning is replaced.
    if (翻转) transform().SetEulerAngles({0, 0, 90});
}

void 传送::Fields(eng::FieldTable& t) { t.Add("翻转", 翻转); }
