/*
 * Watches the boss's dodge flag from an endless routine and leaves fading copies while it is set.
 * Start throws if a needed part is absent, then starts Trail, which looks up the brain and the
 * fighter afresh when needed and hands the fade and lifetime of each copy to Afterimage.
 */
#include "game/enemies/boss残影.h"

#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/presentation/Afterimage.h"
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
            const Base* fighter = entity().Get<Base>();
            // A boss at z 2 leaves the copy at 2.01, behind itself.
            Afterimage{shadow, kFadeTime, kLifetime}.Leave(world(), transform().Position() + eng::Vec3{0, 0, kDepthOffset},
                                                           fighter && fighter->Direction.x == -1);
        }
        // Outside the test, so the routine also yields while the boss is not dodging; otherwise
        // the loop would never give control back.
        co_await eng::Seconds(kInterval);
    }
}
