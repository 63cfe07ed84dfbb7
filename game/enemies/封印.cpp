/*
 * Waits out a short delay, then seals the fighters the DataCenter finds around the spot. The
 * search comes after the delay, so whoever has left by then is spared.
 */
#include "game/enemies/封印.h"

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(封印);

void 封印::Start() { StartRoutine(Imprison()); }

void 封印::Fields(eng::FieldTable& t) { t.Add("self", self); }

eng::Routine 封印::Imprison() {
    co_await eng::Seconds(kDelay);
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) co_return;
    // Held as Refs, so an entity destroyed while the loop runs reads as null and is skipped.
    std::vector<eng::Ref<eng::Entity>> found;
    for (eng::Entity* e : dc->GetNearestEnemiesRange(transform().Position(), kRange)) found.emplace_back(e);
    for (const eng::Ref<eng::Entity>& ref : found) {
        eng::Entity* e = ref.Get();
        if (!e || ref == self.Get()) continue;
        if (Base* b = e->Get<Base>()) b->Seal(true);
    }
}
