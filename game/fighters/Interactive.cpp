/*
 * Offers a prop for pickup and tells from `holder` alone whether it is carried; Release ends the
 * carry.
 */
#include "game/fighters/Interactive.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(Interactive);

void Interactive::Start() { DataBase::CanInteractive().push_back(&entity()); }

void Interactive::Fields(eng::FieldTable& t) { t.Add("holder", holder); }

bool Interactive::Carried(const eng::Entity& prop) {
    const Interactive* i = prop.Get<Interactive>();
    return i && i->holder;
}

void Interactive::Release(const Base& thrower) {
    holder = nullptr;
    // Without a Base the prop is still let go; it just has no ground line to move.
    if (Base* self = entity().Get<Base>()) self->Ground_y = thrower.Ground_y;
}
