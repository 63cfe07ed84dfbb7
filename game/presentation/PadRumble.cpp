#include "game/presentation/PadRumble.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/SettingStore.h"
#include "game/flow/SettingKeys.h"

namespace PadRumble {

namespace {

// Damage of 40 and more shakes at full strength; a light one still reads.
void Feel(eng::World& world, float damage, float seconds) {
    if (world.Settings().GetInt(SettingKeys::kRumble, 1) == 0) return;
    const float strength = std::clamp(damage / 40.0f, 0.25f, 1.0f);
    world.Inputs().Rumble(strength, seconds * (0.6f + 0.4f * strength));
}

}  // namespace

void HitTaken(eng::World& world, float damage) { Feel(world, damage, 0.25f); }

void HitLanded(eng::World& world, float damage) {
    if (damage >= kHeavyHit) Feel(world, damage, 0.15f);
}

void Explosion(eng::World& world) { Feel(world, 40, 0.5f); }

}  // namespace PadRumble
