#pragma once
// The three upgradeable values in the setting store, their keys and the
// values a fresh install reads. The player, the upgrade panel and the run
// report all read them here.

#include <limits>

#include "engine/store/SettingStore.h"

struct StoredUpgrades {
    static constexpr const char* kMaxHealthKey = "MaxHealth";
    static constexpr const char* kPowerKey = "PlayerPower";
    static constexpr const char* kRangeKey = "NormAttackRange";
    static constexpr int kDefaultMaxHealth = 200;
    static constexpr float kDefaultPower = 1;
    static constexpr float kDefaultRange = 4.5f;

    // What the game can have written: the values only grow from their
    // defaults (power never below 1). Maximum health stays where a float
    // holds it exactly, so the player's float maximum is a whole number.
    static constexpr eng::SettingStore::IntRange kMaxHealthRange{kDefaultMaxHealth, 1 << 24};
    static constexpr eng::SettingStore::FloatRange kPowerRange{kDefaultPower, std::numeric_limits<float>::max()};
    static constexpr eng::SettingStore::FloatRange kRangeRange{kDefaultRange, std::numeric_limits<float>::max()};

    static int MaxHealth(const eng::SettingStore& s) { return s.GetInt(kMaxHealthKey, kDefaultMaxHealth); }
    static float Power(const eng::SettingStore& s) { return s.GetFloat(kPowerKey, kDefaultPower); }
    static float Range(const eng::SettingStore& s) { return s.GetFloat(kRangeKey, kDefaultRange); }

    /// After loading: a stored value a damaged or hand-edited file put out of
    /// its range goes back to its default (NaN power would make enemies unkillable).
    static void ResetOutOfRange(eng::SettingStore& s) {
        s.ResetOutside(kMaxHealthKey, kMaxHealthRange);
        s.ResetOutside(kPowerKey, kPowerRange);
        s.ResetOutside(kRangeKey, kRangeRange);
    }
};
