/*
 * Plays one sword swing as a chain of tweens and waits on its own entity. The "Attack" message or
 * a direct call to Attack starts Swing, which waits for the wind-up to finish and from then on
 * runs on fixed delays, so the shake and the slash come while the blade is still sweeping.
 */
#include "game/enemies/Sword.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(Sword);

namespace {
// The camera shake at the moment the blade comes down.
constexpr float kShakeTime = 0.5f;
constexpr float kShakeStrength = 0.5f;
constexpr float kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;
}  // namespace

void Sword::Attack() { StartRoutine(Swing()); }

void Sword::Messages(eng::MessageTable& t) { t.On("Attack", &Sword::Attack); }

eng::Routine Sword::Swing() {
    if (eng::Sprite* sprite = entity().Get<eng::Sprite>()) {
        sprite->SetFloat("_Fade", 0);
        eng::tween::MaterialFloat(*sprite, "_Fade", 1, kFadeIn);
    }
    eng::Tween windUp = eng::tween::Rotate(entity(), {0, 0, kWindUpAngle}, kWindUpTime, eng::RotateMode::Beyond360)
                            .SetEase(eng::Ease::OutCubic);
    co_await eng::Done(windUp);

    // Not awaited: the sweep's 0.8 s run under the two waits below, 0.2 + 0.7 = 0.9 s, so the
    // routine ends about 0.1 s after the blade stops.
    eng::tween::Rotate(entity(), {0, 0, kSweepAngle}, kSweepTime, eng::RotateMode::Beyond360)
        .SetEase(eng::Ease::OutCubic);
    co_await eng::Seconds(kSlashAfter);

    if (eng::Camera* camera = eng::Camera::Main(world()))
        eng::tween::Shake(camera->entity(), kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
    const auto& fx = DataBase::AllFx();
    if (auto it = fx.find("SwordSlash10"); it != fx.end() && it->second) {
        // Placed once and not parented to the sword, so it stays where it was left. Its 1 s life
        // outlasts the 0.7 s tail.
        eng::Entity* slash = world().Instantiate(*it->second);
        slash->transform().SetPosition(transform().Position());
        world().Destroy(slash, kSlashLife);
    }
    co_await eng::Seconds(kTail);
}
