/*
 * Deals one burst of damage around the wave when "Boom" arrives, then schedules the wave's own
 * removal. Until that message comes it does nothing, so shooter can be set after it is made.
 */
#include "game/enemies/波.h"

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(波);

void 波::Boom() {
    if (DataCenter* dc = DataBase::DC.Get()) {
        // A shooter gone before the wave went off spares nobody by tag.
        const eng::Entity* from = shooter.Get();
        // Copied before the first blow, so the comparisons below don't have to read the shooter
        // again.
        const std::string tag = from ? from->Tag() : std::string();
        std::vector<eng::Ref<eng::Entity>> found;
        for (eng::Entity* e : dc->GetNearestEnemiesRange(transform().Position(), attackrange)) found.emplace_back(e);
        for (const eng::Ref<eng::Entity>& ref : found) {
            eng::Entity* e = ref.Get();
            if (!e || e == from || (from && e->Tag() == tag)) continue;
            if (Base* b = e->Get<Base>()) b->GetAttack(damage, nullptr);
        }
    }
    // Outside the DataCenter test, so the wave is removed even when there was nothing to search
    // with.
    world().Destroy(&entity(), kLife);
}

void 波::Fields(eng::FieldTable& t) {
    t.Add("shooter", shooter);
    t.Add("attackrange", attackrange);
    t.Add("damage", damage);
}

void 波::Messages(eng::MessageTable& t) { t.On("Boom", &波::Boom); }
