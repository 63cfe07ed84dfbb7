// The three upgradeable values live in the setting store, so upgrades and the
// small rises earned by kills survive restarts and the closing of the game.

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/store/SettingStore.h"
#include "game/player/Player.h"

namespace {
constexpr const char* kMaxHealthKey = "MaxHealth";
constexpr const char* kPowerKey = "PlayerPower";
constexpr const char* kRangeKey = "NormAttackRange";
constexpr int kDefaultMaxHealth = 200;
constexpr float kDefaultPower = 1;
constexpr float kDefaultRange = 4.5f;
}  // namespace

float Player::Power() {
    power = world().Settings().GetFloat(kPowerKey, kDefaultPower);
    return power;
}

void Player::Power(float value) {
    eng::SettingStore& store = world().Settings();
    store.SetFloat(kPowerKey, std::max(value, 1.0f));
    store.Save();
}

int Player::GetMaxHealth() { return world().Settings().GetInt(kMaxHealthKey, kDefaultMaxHealth); }

void Player::SetMaxHealth(int value) {
    eng::SettingStore& store = world().Settings();
    store.SetInt(kMaxHealthKey, value);
    store.Save();
    MaxHealth = static_cast<float>(GetMaxHealth());
}

float Player::GetAttackRange() { return world().Settings().GetFloat(kRangeKey, kDefaultRange); }

void Player::SetAttackRange(float value) {
    eng::SettingStore& store = world().Settings();
    store.SetFloat(kRangeKey, value);
    store.Save();
    NormAttackRange = GetAttackRange();
}

void Player::LoadStoredRange() {
    // Only a range that was bought replaces the template's value.
    if (world().Settings().HasKey(kRangeKey)) NormAttackRange = GetAttackRange();
}

void Player::ShowCheatButton() {
    // The upgrade button belongs to the game-flow screens; a stage without
    // them (test stages) has no button to show.
}
