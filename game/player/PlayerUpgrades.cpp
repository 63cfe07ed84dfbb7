// The three upgradeable values live in the setting store, so upgrades and the
// small rises earned by kills survive restarts and the closing of the game.

#include <algorithm>

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/store/SettingStore.h"
#include "game/flow/BaseUi.h"
#include "game/player/Player.h"
#include "game/player/StoredUpgrades.h"

namespace {
constexpr const char* kMaxHealthKey = StoredUpgrades::kMaxHealthKey;
constexpr const char* kPowerKey = StoredUpgrades::kPowerKey;
constexpr const char* kRangeKey = StoredUpgrades::kRangeKey;
}  // namespace

float Player::Power() {
    power = StoredUpgrades::Power(world().Settings());
    return power;
}

void Player::Power(float value) {
    eng::SettingStore& store = world().Settings();
    store.SetFloat(kPowerKey, std::max(value, 1.0f));
    store.Save();
}

int Player::GetMaxHealth() { return StoredUpgrades::MaxHealth(world().Settings()); }

void Player::SetMaxHealth(int value) {
    eng::SettingStore& store = world().Settings();
    store.SetInt(kMaxHealthKey, value);
    store.Save();
    MaxHealth = static_cast<float>(GetMaxHealth());
}

float Player::GetAttackRange() { return StoredUpgrades::Range(world().Settings()); }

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
    BaseUi* ui = BaseUi::Instance.Get();
    if (eng::Entity* button = ui ? ui->cheatBtn.Get() : nullptr) button->SetActive(true);
}
