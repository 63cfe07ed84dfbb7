/*
 * Makes the empty marker behaviour known to the component registry.
 */
#include "game/presentation/BreathLiight.h"

#include "engine/content/ComponentRegistry.h"

BRAWL_COMPONENT(BreathLiight);
