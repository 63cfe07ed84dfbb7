/*
 * Sets z to half of y on each fixed step while Open, so y = 4 gives z = 2.
 */
#include "game/fighters/ActiveBase.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"

BRAWL_COMPONENT(ActiveBase);

void ActiveBase::FixedUpdate() {
    if (!Open) return;
    eng::Vec3 p = transform().Position();
    transform().SetPosition({p.x, p.y, p.y * 0.5f});
}

void ActiveBase::Fields(eng::FieldTable& t) { t.Add("Open", Open); }
