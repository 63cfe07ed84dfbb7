#pragma once
// What a landed blow looks and feels like, beside what it does: the struck
// fighter flashes, a spark shows where the blow met it, heavy blows, launches
// and knock-outs shake the camera by their weight, and, while the setting
// "HitPause" is on (the default), both fighters hold their pose a moment.
// None of it changes a timing of the fight but the held poses, and none of
// it draws from the game's random numbers.

namespace eng {
class Entity;
class SettingStore;
class World;
}  // namespace eng
class Base;

class HitFeel {
public:
    /// Setting store key: int 1 (default) holds the poses on a hit, 0 does not.
    static constexpr const char* kHitPauseKey = "HitPause";
    /// The catalogue effect shown where a blow lands (skipped where a scene lacks it).
    static constexpr const char* kSparkFx = "HitSpark";

    // Figures
    static constexpr float kHoldLight = 0.05f;  ///< seconds both fighters hold on a light hit (3 frames)
    static constexpr float kHoldHeavy = 0.1f;   ///< on a heavy hit, a launch or a knock-out (6 frames)
    static constexpr float kSparkLife = 0.3f;   ///< seconds
    static constexpr float kShakePerWeight = 0.1f;  ///< world units of camera jitter per unit of weight
    static constexpr float kShakeTime = 0.12f;      ///< seconds, plus kShakeTimePerWeight per unit
    static constexpr float kShakeTimePerWeight = 0.06f;
    static constexpr float kMaxWeight = 4;

    /// A blow of `damage` from `attacker` (may be null) has landed on `victim`,
    /// whose health already counts it.
    static void Landed(Base& victim, eng::Entity* attacker, float damage);
    /// Shakes the main camera's lens by `weight` (1: a heavy punch); a shake
    /// under way is made at least this strong. Nothing without a lens.
    static void ShakeCamera(eng::World& world, float weight);
    /// Whether hits hold the fighters' poses (read at each hit, so a change applies at once).
    static bool HitPauseOn(const eng::SettingStore& settings);
};
