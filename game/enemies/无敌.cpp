/*
 * Holds the scene reference `self` and accepts the "Play" message without acting on it.
 */
#include "game/enemies/无敌.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/MessageTable.h"

BRAWL_COMPONENT(无敌);

void 无敌::Play() {}

void 无敌::Fields(eng::FieldTable& t) { t.Add("self", self); }

void 无敌::Messages(eng::MessageTable& t) { t.On("Play", &无敌::Play); }
