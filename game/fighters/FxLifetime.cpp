/*
 * Hands the whole countdown to the world's delayed Destroy at Start, so no update step is needed.
 */
#include "game/fighters/FxLifetime.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

BRAWL_COMPONENT(FxLifetime);

void FxLifetime::Start() { world().Destroy(&entity(), seconds); }

void FxLifetime::Fields(eng::FieldTable& t) { t.Add("seconds", seconds); }
