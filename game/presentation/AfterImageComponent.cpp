/*
 * Checks its entity once at the start, then runs an endless routine that leaves fading copies
 * where the entity stands, each made through a temporary Afterimage.
 */
#include "game/presentation/AfterImageComponent.h"

#include <stdexcept>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/presentation/Afterimage.h"
#include "game/enemies/carbrain.h"
#include "game/fighters/Base.h"

BRAWL_COMPONENT(AfterImageComponent);

void AfterImageComponent::Start() {
    const std::string who = "AfterImageComponent on \"" + entity().Name() + "\": ";
    if (!entity().Get<Base>()) throw std::runtime_error(who + "the entity has no fighter (Base)");
    if (!entity().Get<carbrain>()) throw std::runtime_error(who + "the entity has no carbrain");
    if (!shadow) throw std::runtime_error(who + "no shadow template");
    // Started after the checks because Leave dereferences shadow without testing it.
    StartRoutine(Trail());
}

void AfterImageComponent::Fields(eng::FieldTable& t) { t.Add("shadow", shadow); }

eng::Routine AfterImageComponent::Trail() {
    for (;;) {
        // Looked up again on each pass, so a component removed after Start pauses the trail.
        const Base* fighter = entity().Get<Base>();
        const carbrain* brain = entity().Get<carbrain>();
        if (fighter && brain && !fighter->Seal() && !brain->stop) {
            Afterimage{shadow, kFadeTime, kLifetime}.Leave(world(), transform().Position(), fighter->Direction.x == -1);
        }
        // Outside the condition, so a sealed or stopped pass also yields instead of spinning.
        co_await eng::Seconds(kInterval);
    }
}
