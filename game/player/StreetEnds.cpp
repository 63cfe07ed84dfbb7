/*
 * Exposes both street limits to scene data under their field names.
 */
#include "game/player/StreetEnds.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

BRAWL_COMPONENT(StreetEnds);

void StreetEnds::Fields(eng::FieldTable& t) {
    t.Add("start", start);
    t.Add("end", end);
}
