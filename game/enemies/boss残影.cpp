#include "game/enemies/boss残影.h"

#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BossBrain.h"
#include "game/fighters/Base.h"

BRAWL_COMPONENT(boss残影);

void boss残影::Start() {
    const std::string who = "boss残影 on \"" + entity().Name() + "\": ";
    if (!entity().Get<Base>()) throw std::runtime_error(who + "the entity has no fighter (Base)");
    if (!entity().Get<BossBrain>()) throw std::runtime_error(who + "the entity has no BossBrain");
    if (!shadow) throw std::runtime_error(who + "no shadow template");
    StartRoutine(Trail());
}

void boss残影::Fields(eng::FieldTable& t) { t.Add("shadow", shadow); }

eng::Routine boss残影::Trail() {
    for (;;) {
        const BossBrain* brain = entity().Get<BossBrain>();
        if (brain && brain->正在闪避) {
            eng::Entity* copy = world().Instantiate(*shadow);
            copy->transform().SetPosition(transform().Position() + eng::Vec3{0, 0, kDepthOffset});
            if (eng::Sprite* sprite = copy->Get<eng::Sprite>()) {
                eng::tween::Fade(*sprite, 0, kFadeTime);
                const Base* fighter = entity().Get<Base>();
                if (fighter && fighter->Direction.x == -1) sprite->flipX = true;
            }
            world().Destroy(copy, kLifetime);
        }
        co_await eng::Seconds(kInterval);
    }
}
