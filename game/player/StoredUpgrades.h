#pragma once
// The three upgradeable values in the setting store, their keys and the
// values a fresh install reads. The player, the upgrade panel and the run
// report all read them here.

#include "engine/store/SettingStore.h"

struct StoredUpgrades {
    static constexpr const char* kMaxHealthKey = "MaxHealth";
    static constexpr const char* kPowerKey = "PlayerPower";
    static constexpr const char* kRangeKey = "NormAttackRange";
    static constexpr int kDefaultMaxHealth = 200;
    static constexpr float kDefaultPower = 1;
    static constexpr float kDefaultRange = 4.5f;

    static int MaxHealth(const eng::SettingStore& s) { return s.GetInt(kMaxHealthKey, kDefaultMaxHealth); }
    static float Power(const eng::SettingStore& s) { return s.GetFloat(kPowerKey, kDefaultPower); }
    static float Range(const eng::SettingStore& s) { return s.GetFloat(kRangeKey, kDefaultRange); }
};
