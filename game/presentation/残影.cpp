/*
 * Leaves a trail of fading copies behind a fighter. Start checks the set-up and launches Trail,
 * which polls the fighter's state for as long as the behaviour's routine runs and hands each copy
 * to Afterimage.
 */
#include "game/presentation/残影.h"

#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/presentation/Afterimage.h"
#include "game/fighters/Base.h"

BRAWL_COMPONENT(残影);

void 残影::Start() {
    if (!entity().Get<Base>())
        throw std::runtime_error("残影 on \"" + entity().Name() + "\": the entity has no fighter (Base)");
    if (!shadow) throw std::runtime_error("残影 on \"" + entity().Name() + "\": no shadow template");
    StartRoutine(Trail());
}

void 残影::Fields(eng::FieldTable& t) { t.Add("shadow", shadow); }

eng::Routine 残影::Trail() {
    for (;;) {
        const Base* fighter = entity().Get<Base>();
        if (fighter && !fighter->Seal() && fighter->RunSpeed >= kMinSpeed && fighter->FlyState) {
            // With a lifetime of 0.2 s and one copy every 0.02 s, about ten exist at a time in
            // steady flight.
            Afterimage{shadow, kFadeTime, kLifetime}.Leave(world(), transform().Position() + eng::Vec3{0, 0, kDepthOffset},
                                                           fighter->Direction.x == -1);
        }
        // Outside the condition on purpose: the endless loop must yield on passes that leave no
        // copy too, or it would never give control back.
        co_await eng::Seconds(kInterval);
    }
}
