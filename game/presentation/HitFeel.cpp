/*
 * Adds the feedback for a blow whose damage is already applied. Landed flashes the victim, spawns
 * a spark, shakes the camera for heavy or finishing blows, holds both animators if the setting
 * allows, and reports the hit to RunStats. ShakeCamera can also be called by itself, and drives
 * the shake behaviour on the main camera's lens.
 */
#include "game/presentation/HitFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/store/SettingStore.h"
#include "game/fighters/Base.h"
#include "game/presentation/HitFlash.h"
#include "game/presentation/RunStats.h"
#include "game/presentation/shake.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

namespace {
// The spark sits on the struck fighter's side that faces the blow, at chest
// height, in front of both fighters.
constexpr float kSparkReach = 0.55f;
constexpr float kSparkHeight = 0.9f;
constexpr float kSparkFront = -1.2f;
}  // namespace

// A store without the key reads as 1, so the pause is on by default.
bool HitFeel::HitPauseOn(const eng::SettingStore& settings) { return settings.GetInt(kHitPauseKey, 1) != 0; }

void HitFeel::Landed(Base& victim, eng::Entity* attacker, float damage) {
    eng::Entity& e = victim.entity();
    eng::World& world = e.world();
    HitFlash::On(e);

    const eng::Vec3 at = e.transform().Position();
    if (DataCenter* dc = DataBase::DC.Get(); dc && DataBase::AllFx().count(kSparkFx)) {
        float side = 0;
        // Example: attacker at x 3, victim at x 5 gives side -1 and a spark at x 4.45. Without an
        // attacker, or on a self-inflicted hit, side stays 0 and the spark is centred.
        if (attacker && attacker != &e) side = attacker->transform().Position().x < at.x ? -1.0f : 1.0f;
        dc->SpawnFx(kSparkFx, at + eng::Vec3{side * kSparkReach, kSparkHeight, kSparkFront}, kSparkLife);
    }

    const bool heavy = damage >= Base::kHeavyHit;
    // Relies on the caller having subtracted the damage first.
    const bool knockOut = victim.health <= 0;
    // The floor of 1 lets a light finishing blow shake as much as a heavy punch.
    if (heavy || knockOut) ShakeCamera(world, std::max(1.0f, damage / Base::kHeavyHit));

    if (HitPauseOn(world.Settings())) {
        // Both fighters get the same hold, so neither gains time over the other.
        const float hold = heavy || knockOut ? kHoldHeavy : kHoldLight;
        if (auto* a = e.Get<eng::Animator>()) a->Hold(hold);
        if (attacker && attacker != &e)
            if (auto* a = attacker->Get<eng::Animator>()) a->Hold(hold);
    }
    RunStats::HitLanded(victim, attacker);
}

void HitFeel::ShakeCamera(eng::World& world, float weight) {
    const eng::Camera* camera = eng::Camera::Main(world);
    eng::Entity* lens = camera ? camera->lens.Get() : nullptr;
    shake* s = lens ? lens->Get<shake>() : nullptr;
    // Written as a negation so that a NaN weight is turned away too.
    if (!s || !(weight > 0)) return;
    // The cap limits a shake to 0.4 units and 0.12 + 4 * 0.06 = 0.36 seconds.
    const float w = std::min(weight, kMaxWeight);
    const float rate = kShakePerWeight * w;
    // A running shake can only grow in strength here; its time is left alone.
    if (s->Running()) {
        // One jitter at a time, so the lens always comes back to rest.
        s->shakeRate = {std::max(s->shakeRate.x, rate), std::max(s->shakeRate.y, rate)};
        return;
    }
    s->shakeRate = {rate, rate};
    s->shakeTime = kShakeTime + kShakeTimePerWeight * w;
    s->Shake();
}
