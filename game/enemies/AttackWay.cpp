/*
 * Registers a component whose one message, "AoeAttack", runs an empty body and changes nothing.
 */
#include "game/enemies/AttackWay.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/MessageTable.h"

BRAWL_COMPONENT(AttackWay);

void AttackWay::AoeAttack(float /*range*/) {}

void AttackWay::Messages(eng::MessageTable& t) { t.On("AoeAttack", &AttackWay::AoeAttack); }
