/*
 * Sets z to half of y at start: y = 4 gives z = 2.
 */
#include "game/fighters/StaticBase.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"

BRAWL_COMPONENT(StaticBase);

void StaticBase::Start() {
    eng::Vec3 p = transform().Position();
    transform().SetPosition({p.x, p.y, p.y * 0.5f});
}
